/*
 * Checks the Files helpers: product folders built under system locations that
 * ScopedLocationOverride redirects, and text writes that either fully replace a file or leave it
 * as it was. It also covers the Tree listing with its sort order, pattern, filter and link
 * handling, and input streams opened from file URLs. Each test gets a fresh temporary root that
 * TearDown deletes. touch writes a file there after making its parent folders, and names reduces a
 * file list to its file names in order, so that order can be compared.
 */
#include "core/files/Files.h"

#include <gtest/gtest.h>

using namespace Kelo::Files;

namespace
{
class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile picks a name not yet in use, so a folder left over from another
        // run is never reused.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("orvex-files", "", false);
        ASSERT_TRUE (root.createDirectory());
    }
    void TearDown() override { root.deleteRecursively(); }

    juce::File touch (const juce::String& path, const juce::String& text = "x")
    {
        auto f = root.getChildFile (path);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    static juce::StringArray names (const std::vector<juce::File>& files)
    {
        juce::StringArray out;
        for (auto& f : files)
            out.add (f.getFileName());
        return out;
    }

    juce::File root;
};
} // namespace

TEST_F (FilesTest, ProductFoldersEndInMakerThenProduct)
{
    ScopedLocationOverride docs (juce::File::userDocumentsDirectory, root.getChildFile ("Docs"));
    ScopedLocationOverride app (juce::File::userApplicationDataDirectory, root.getChildFile ("App"));
    EXPECT_EQ (getDocumentsFolder(), root.getChildFile ("Docs/Brinlode/Orvex-arp"));
    EXPECT_EQ (getUserAppFolder(), root.getChildFile ("App/Brinlode/Orvex-arp"));
    EXPECT_FALSE (getDocumentsFolder().exists()); // never created here
}

TEST_F (FilesTest, CommonFolderFallsBackToTheUserOneUntilItExistsAsAFolder)
{
    ScopedLocationOverride common (juce::File::commonApplicationDataDirectory, root.getChildFile ("Common"));
    ScopedLocationOverride app (juce::File::userApplicationDataDirectory, root.getChildFile ("App"));
    const auto commonProduct = root.getChildFile ("Common/Brinlode/Orvex-arp");

    // With no common product folder at all, the common folder resolves to the user one.
    EXPECT_EQ (getCommonAppFolder(), getUserAppFolder());
    touch ("Common/Brinlode/Orvex-arp"); // a file, not a folder
    EXPECT_EQ (getCommonAppFolder(), getUserAppFolder());
    // The file is removed first so the same path can be made into a folder; only then does the
    // common location win.
    commonProduct.deleteFile();
    commonProduct.createDirectory();
    EXPECT_EQ (getCommonAppFolder(), commonProduct);
}

TEST_F (FilesTest, WriteCreatesFoldersAndReplacesContent)
{
    const auto f = root.getChildFile ("a/b/c.txt");
    // The six ASCII bytes of text plus the two escaped bytes make 8, so the size shows the write
    // adds no byte-order mark.
    ASSERT_TRUE (writeTextFile (f, juce::CharPointer_UTF8 ("first \xc3\xa9")));
    EXPECT_EQ (f.getSize(), 8); // UTF-8, no byte-order mark
    ASSERT_TRUE (writeTextFile (f, "second"));
    EXPECT_EQ (f.loadFileAsString(), "second");
    // Only one child is left: the write leaves no temporary or backup file beside c.txt.
    EXPECT_EQ (f.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (FilesTest, FailedWriteKeepsTheOldFile)
{
    const auto f = touch ("keep.txt", "old");
    const auto folder = root.getChildFile ("locked");
    folder.createDirectory();
    const auto g = folder.getChildFile ("keep.txt");
    g.replaceWithText ("old");
    // A read-only folder keeps its file from being replaced, which is how the failed write is
    // produced.
    folder.setReadOnly (true, false);

    if (folder.hasWriteAccess()) // running as root: permissions do not stop us
    {
        folder.setReadOnly (false, false);
        GTEST_SKIP() << "file permissions are not enforced for this user";
    }

    EXPECT_FALSE (writeTextFile (g, "new"));
    EXPECT_EQ (g.loadFileAsString(), "old");
    folder.setReadOnly (false, false);

    // A folder in the file's place is not replaced either.
    EXPECT_FALSE (writeTextFile (root, "x"));
    EXPECT_TRUE (root.isDirectory());
    // The refused write aimed at root did not touch the file inside it.
    EXPECT_EQ (f.loadFileAsString(), "old");
}

TEST_F (FilesTest, WriteThatCannotCreateItsFolderReportsFailureAndTouchesNothing)
{
    const auto blocker = touch ("blocker", "keep");
    // The parent path is a file, so the folder cannot be made, and the blocking file keeps its
    // text.
    EXPECT_FALSE (writeTextFile (blocker.getChildFile ("inside.txt"), "x"));
    EXPECT_EQ (blocker.loadFileAsString(), "keep");
}

TEST_F (FilesTest, TreeSortsByFullPathIgnoringCaseWithFilesAndFoldersMixed)
{
    touch ("Beta.json");
    touch ("beta2.json");
    touch ("alpha/inner.json");
    touch ("alpha/skip.txt");
    touch ("Gamma/deep/z.json");
    touch ("c.json");

    const Tree tree (root, "*.json");
    juce::StringArray order;
    for (auto& c : tree.children)
        order.add (c.file.getFileName());
    // Order compares full paths without regard to case, so files and folders interleave.
    // "beta.json" sorts before "beta2.json" because '.' comes before '2', and skip.txt is left out
    // by the pattern.
    EXPECT_EQ (order, juce::StringArray ({ "alpha", "Beta.json", "beta2.json", "c.json", "Gamma" }));

    EXPECT_EQ (names (tree.collectFiles (false)), juce::StringArray ({ "Beta.json", "beta2.json", "c.json" }));
    // With recursion, files come out in tree order: alpha's inner.json first, and z.json under
    // Gamma's deep folder last.
    EXPECT_EQ (names (tree.collectFiles (true)),
               juce::StringArray ({ "inner.json", "Beta.json", "beta2.json", "c.json", "z.json" }));
}

TEST_F (FilesTest, FilterRejectsFilesButKeepsFolders)
{
    touch ("a.json");
    touch ("sub/b.json");
    // The filter refuses every file, yet the folder sub is still listed, with no children.
    const Tree tree (root, "*.json", [] (const juce::File&) { return false; });
    ASSERT_EQ (tree.children.size(), 1u);
    EXPECT_EQ (tree.children[0].file.getFileName(), "sub");
    EXPECT_TRUE (tree.children[0].children.empty());
    EXPECT_TRUE (tree.collectFiles (true).empty());
}

TEST_F (FilesTest, TreeOfAMissingFolderOrFileIsEmpty)
{
    EXPECT_TRUE (Tree (root.getChildFile ("missing"), "*").children.empty());
    EXPECT_TRUE (Tree (touch ("file.json"), "*").children.empty());
    EXPECT_TRUE (Tree (juce::File(), "*").children.empty());
}

TEST_F (FilesTest, FolderLinkedIntoItselfListsEachFileOnce)
{
    touch ("loop/a.json");
    touch ("loop/inner/b.json");
    const auto loop = root.getChildFile ("loop");
    // self points at loop and inner/up points at inner, so walking by path alone would never end.
    ASSERT_TRUE (loop.createSymbolicLink (loop.getChildFile ("self"), true));
    ASSERT_TRUE (loop.getChildFile ("inner").createSymbolicLink (loop.getChildFile ("inner/up"), true));
    ASSERT_TRUE (loop.getChildFile ("self/self/a.json").existsAsFile()); // the loop is real

    const Tree tree (root, "*.json");
    EXPECT_EQ (names (tree.collectFiles (true)), juce::StringArray ({ "a.json", "b.json" }));
}

TEST_F (FilesTest, FolderReachedThroughTwoLinksIsListedOnce)
{
    touch ("shared/s.json");
    touch ("top.json");
    const auto shared = root.getChildFile ("shared");
    // shared is reachable under three paths, yet s.json is listed once.
    ASSERT_TRUE (shared.createSymbolicLink (root.getChildFile ("link1"), true));
    ASSERT_TRUE (shared.createSymbolicLink (root.getChildFile ("link2"), true));

    const Tree tree (root, "*.json");
    EXPECT_EQ (names (tree.collectFiles (true)), juce::StringArray ({ "s.json", "top.json" }));
}

TEST_F (FilesTest, InputSourceReadsLocalFilesAndIsNullWhenMissing)
{
    const auto f = touch ("in.txt", "hello");
    auto stream = createInputSource (juce::URL (f));
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->readEntireStreamAsString(), "hello");
    // A file URL that names nothing gives a null stream rather than an empty one.
    EXPECT_EQ (createInputSource (juce::URL (root.getChildFile ("nothing.txt"))), nullptr);
}
