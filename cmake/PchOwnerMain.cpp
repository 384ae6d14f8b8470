// Nothing of its own: the target exists to compile the precompiled headers that the test
// binaries reuse (see tests/CMakeLists.txt).
int main()
{
    return 0;
}
