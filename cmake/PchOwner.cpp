// Nothing of its own: the target exists to compile the precompiled headers that the other
// targets of its kind reuse (see cmake/Orvex.cmake).
