/*
 * Checks the text format of the saved store and the KeyValueStore that keeps it on disk. The
 * format tests work on strings in memory. The store tests open a store on the fixture's folder,
 * change values, end a frame or flush, and then compare the files byte for byte or open another
 * store to see what was kept. A folder belongs to one open store at a time, so a test closes the
 * first before it reopens the folder, unless the refusal is the point. Messages are matched by
 * their wording, so rewording one means changing its test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <bit>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <optional>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/StoreFormat.h"
#include "tests/Store/StoreFixture.h"

namespace {

using Status = KeyValueStore::OpenStatus;
namespace fs = std::filesystem;

// Puts plain quotes round the path, as the store's messages do. Streaming an fs::path would also
// escape quotes and backslashes inside it.
std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// Each comparison adds 0 or 1, so lines of other levels, such as the one for a folder made again,
// don't count.
int ErrorCount(const LogRecorder& log) {
    int n = 0;
    for (auto& l : log.Lines()) n += l.level == LogLevel::Error;
    return n;
}

// ---------------------------------------------------------------- the file format

TEST(StoreFormat, Crc32MatchesTheStandardCheckValue) {
    // The widely published check value of this CRC. Saved files carry the checksum in their
    // header, so a change of polynomial or bit order would make existing saves read as damaged.
    EXPECT_EQ(StoreFormat::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(StoreFormat::Crc32(""), 0u);
}

TEST(StoreFormat, FileIsReadableTextWithEscapedKeys) {
    // Given out of order on purpose: Encode writes the keys in byte order, so equal contents give
    // equal bytes, and later tests can compare a whole file with Encode's result. The last key
    // holds a zero byte, so its length of 6 is passed; otherwise the string would end after "nul".
    StoreEntries entries{{"Level", 12},
                         {"Money", 2.5f},
                         {"tab\there", -3},
                         {"back\\slash\nline", -0.0f},
                         {std::string("nul\0x\x7f", 6), 1}};
    // A tab parts the three fields and a newline ends the entry, so neither may stand bare in a
    // key. Tab, newline and backslash have short escapes; the zero byte and 0x7f become \x with
    // two hex digits.
    std::string body =
        "Level\ti\t12\n"
        "Money\tf\t2.5\n"
        "back\\\\slash\\nline\tf\t-0\n"
        "nul\\x00x\\x7f\ti\t1\n"
        "tab\\there\ti\t-3\n";
    // Eight hex digits and the closing zero. The format pads with zeros, so the checksum has the
    // same width whatever its value.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", StoreFormat::Crc32(body));
    // Both the length and the checksum cover the body alone, not the header line.
    std::string expected =
        "threadlock-store 1 bytes=" + std::to_string(body.size()) + " crc32=" + crc + "\n" + body;
    EXPECT_EQ(StoreFormat::Encode(entries), expected);

    StoreEntries back;
    std::string error;
    ASSERT_TRUE(StoreFormat::Decode(expected, back, error)) << error;
    EXPECT_EQ(back, entries);
    // Minus zero equals zero in a comparison, so the check above would not notice a lost sign.
    EXPECT_TRUE(std::signbit(std::get<float>(back["back\\slash\nline"])));
}

// A body with a correct header and checksum can still be wrong line by line.
TEST(StoreFormat, RejectsBadEntriesByLine) {
    struct Case {
        std::string body, fragment;
    };
    const Case cases[] = {
        {"a\ti\t1\nb\tq\t2\n", "line 3: unknown type 'q'"},
        {"a\ti\t2147483648\n", "line 2: '2147483648' is not a 32-bit integer"},
        {"a\ti\t1.5\n", "line 2: '1.5' is not a 32-bit integer"},
        {"a\tf\t1e39\n", "line 2: '1e39' is not a 32-bit float"},
        {"a\tf\t\n", "line 2: '' is not a 32-bit float"},
        {"a\ti\n", "line 2: expected a key, a type and a value"},
        {"a\ti\t1\textra\n", "line 2: expected a key, a type and a value"},
        {"a\\q\ti\t1\n", "line 2: the key has an unknown escape '\\q'"},
        {"a\\x4\ti\t1\n", "line 2: the key has a \\x escape without two hex digits"},
        {"a\ti\t1\na\tf\t2\n", "line 3: the key appears a second time"},
        {"a\ti\t1", "line 2: the last line has no newline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The header is computed from the bad body, so length and checksum agree and only the
        // entry itself can be refused.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", StoreFormat::Crc32(c.body));
        std::string file = "threadlock-store 1 bytes=" + std::to_string(c.body.size()) +
                           " crc32=" + crc + "\n" + c.body;
        StoreEntries entries;
        std::string error;
        EXPECT_FALSE(StoreFormat::Decode(file, entries, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // Holds even where a good entry came first, as in the first case: Decode hands over all
        // entries or none.
        EXPECT_TRUE(entries.empty());
    }
}

// A later version's file is told apart from damage by its header alone.
TEST(StoreFormat, NewerVersionIsReadFromTheHeaderAlone) {
    // No value means "not a newer version": the current version, version 0, or a header that isn't
    // well formed. Text after the number is not looked at, so a later format may change the rest
    // of its header. A number too large for 64 bits becomes the largest one instead of wrapping
    // round to a small, old-looking version.
    const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
        {"threadlock-store 2 bytes=0 crc32=00000000\n", 2},
        {"threadlock-store 17 anything at all", 17},
        {"threadlock-store 2", 2},
        {"threadlock-store 123456789012345678901234567890\n", UINT64_MAX},
        {StoreFormat::Encode({{"Level", 1}}), std::nullopt},
        {"threadlock-store 0 bytes=0 crc32=00000000\n", std::nullopt},
        {"threadlock-store 2b bytes=0\n", std::nullopt},
        {"threadlock-store -3\n", std::nullopt},
        {"threadlock-store  2\n", std::nullopt},
        {"threadlock-stor 2\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bytes, version] : cases)
        EXPECT_EQ(StoreFormat::NewerVersion(bytes), version) << bytes;
}

// ---------------------------------------------------------------- values

using KeyValueStoreTest = StoreFolderTest;

TEST_F(KeyValueStoreTest, IntsFloatsAndOddKeysSurviveAReopenBitForBit) {
    // The default 7 used when reading back is not among these values, so a lost key can't pass for
    // a kept one.
    const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {-0.0f,
                            0.0f,
                            0.1f,
                            -2.75f,
                            16777217.0f,  // not representable: already 16777216 in memory
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Includes a real tab and, as a separate key, a backslash followed by the letter t. These must
    // stay apart after escaping and reading back.
    const std::string keys[] = {
        "", "a\tb", "x\ny", "\\", "\r", "\\t", "ü ñ", std::string("nul\0in", 6), " lead"};
    {
        KeyValueStore store;
        ASSERT_EQ(store.Open(dir), Status::Created);
        for (int i = 0; i < 5; ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        // Each key gets its own number, 100 upward, so two keys that were mixed up or merged on
        // disk would show.
        for (std::size_t i = 0; i < std::size(keys); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 100);
        // Kept out of the list because a NaN is only promised to come back as some NaN, not with
        // the same bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // 16777217 is 2 to the 24th plus 1; a float has 24 bits of precision there, so it was
        // rounded before the store saw it.
        EXPECT_EQ(store.GetFloat("f4"), 16777216.0f);
        store.EndOfFrame();
    }  // the destructor writes and waits
    LogRecorder log;
    KeyValueStore store;
    ASSERT_EQ(store.Open(dir), Status::Loaded);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
    // Compares bits, since == would take -0.0 for 0.0 and let a lost sign through.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "f" << i << " = " << floats[i];
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(ErrorCount(log), 0);
}

// A key holds one value of one type. Reading it as the other type gives the caller's default and
// never a converted number, and setting it with the other type replaces the old value. The three
// stores in turn show that both the replacement and the deletion reach the disk.
TEST_F(KeyValueStoreTest, AbsentKeysAndTheOtherTypeReadAsTheDefault) {
    KeyValueStore store;
    store.Open(dir);
    EXPECT_EQ(store.GetInt("Level", 7), 7);
    EXPECT_EQ(store.GetFloat("Money", 2.5f), 2.5f);
    EXPECT_FALSE(store.HasKey("Level"));

    store.SetInt("k", 5);
    EXPECT_TRUE(store.HasKey("k"));
    // The default 1.5 comes back, not 5.0: the stored integer is not turned into a float.
    EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
    store.SetFloat("k", 2.5f);  // replaces the int
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_EQ(store.GetFloat("k", 1.5f), 2.5f);
    store.SetInt("gone", 1);
    // No frame has ended since the values were set, so it is Close that writes them for the next
    // store to find.
    store.Close();

    KeyValueStore again;
    again.Open(dir);
    EXPECT_EQ(again.GetInt("k", 9), 9);
    EXPECT_EQ(again.GetFloat("k"), 2.5f);
    again.DeleteKey("gone");
    // Deleting a key that isn't there is allowed and does nothing.
    again.DeleteKey("never there");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("gone", 4), 4);
    again.Close();

    // A third store is needed because the second would answer from its memory; only a new one
    // shows that the deletion was saved.
    KeyValueStore third;
    third.Open(dir);
    EXPECT_FALSE(third.HasKey("gone"));
    EXPECT_TRUE(third.HasKey("k"));
}

TEST_F(KeyValueStoreTest, WriteListenerHearsEverySetButNotDeletes) {
    KeyValueStore store;
    store.Open(dir);
    std::vector<std::string> heard;
    store.SetWriteListener([&](std::string_view key, KeyValueStore::Value value) {
        // The letter tells which type arrived. std::to_string prints a float with six decimals,
        // hence 5.000000 below.
        heard.push_back(std::string(key) + "=" +
                        (value.index() == 0 ? "i" + std::to_string(std::get<0>(value))
                                            : "f" + std::to_string(std::get<1>(value))));
    });
    store.SetInt("Level", 1);
    store.SetInt("Level", 1);  // unchanged, still a write the trace shows
    store.SetFloat("Money", 5.0f);
    store.DeleteKey("Money");
    EXPECT_EQ(heard, (std::vector<std::string>{"Level=i1", "Level=i1", "Money=f5.000000"}));
    // Taking the listener off leaves the count at 3, although the next Set does change the value.
    store.SetWriteListener(nullptr);
    store.SetInt("Level", 2);
    EXPECT_EQ(heard.size(), 3u);
}

// The listener hears a batch only once every value of it is in the store, so whatever it does
// (a trace line, a test's kill) sees the batch whole; the next snapshot holds it whole.
TEST_F(KeyValueStoreTest, ABatchIsStoredWholeBeforeItsWritesAreHeard) {
    KeyValueStore store;
    store.Open(dir);
    store.SetFloat("Money", 9.0f);
    store.EndOfFrame();
    std::vector<std::string> heard;
    // The listener reads the store from inside its own call, so Write must allow reads while it is
    // telling of its writes.
    store.SetWriteListener([&](std::string_view key, KeyValueStore::Value) {
        heard.push_back(std::string(key) + " with Money " +
                        std::to_string(store.GetFloat("Money")) + " Owned " +
                        std::to_string(store.GetInt("Owned")));
    });
    // Owned is set twice, and both writes are heard in the batch's order. Each time the store
    // already says 3, the last value, and even the first call, for Money, sees it.
    store.Write(StoreBatch().SetFloat("Money", 4.0f).SetInt("Owned", 2).SetInt("Owned", 3));
    EXPECT_EQ(heard, (std::vector<std::string>{"Money with Money 4.000000 Owned 3",
                                               "Owned with Money 4.000000 Owned 3",
                                               "Owned with Money 4.000000 Owned 3"}));
    store.Write(StoreBatch());
    store.EndOfFrame();
    EXPECT_TRUE(store.Flush());
    // One snapshot for the opening balance of 9 and one for the batch. The empty batch adds none,
    // and Flush finds no change left to submit.
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 2);
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Money", 4.0f}, {"Owned", 3}}));
    // Unchanged values are no change: nothing to write.
    store.Write(StoreBatch().SetFloat("Money", 4.0f));
    store.EndOfFrame();
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 2);
}

// ---------------------------------------------------------------- when the disk is written

TEST_F(KeyValueStoreTest, WritesAtTheEndOfAFrameOnlyWhenSomethingChanged) {
    KeyValueStore store;
    ASSERT_EQ(store.Open(dir), Status::Created);
    // A new store that holds nothing has nothing to save, so its first frame submits no snapshot.
    store.EndOfFrame();
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 0);

    store.SetInt("Level", 1);
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 0);  // a Set alone never writes
    store.EndOfFrame();
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 1);
    store.EndOfFrame();
    store.SetInt("Level", 1);  // same value: nothing changed
    store.DeleteKey("absent");
    store.EndOfFrame();
    // Files are written on another thread, so filesWritten is settled only once Flush has waited
    // for it. snapshotsSubmitted is counted at the frame's end and can be checked at once.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 1);
    EXPECT_EQ(store.GetStats().filesWritten, 1);
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 1}}));

    // The first zero is a change because the key was absent, giving snapshot 2. Minus zero then
    // gives snapshot 3, so changes have to be found by bits and not by ==.
    store.SetFloat("Money", 0.0f);
    store.EndOfFrame();
    store.SetFloat("Money", -0.0f);  // a different float, however equal it compares
    store.EndOfFrame();
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 3);

    store.SetInt("Level", 2);
    EXPECT_TRUE(store.Flush());  // Flush writes what changed without waiting for the frame's end
    EXPECT_EQ(store.GetStats().snapshotsSubmitted, 4);
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 2}, {"Money", -0.0f}}));
}

// Holds the writer inside its first write: the main thread's frames must go on, and the
// snapshots queued meanwhile collapse into the newest one.
TEST_F(KeyValueStoreTest, FramesNeverWaitForTheDiskAndQueuedSnapshotsCoalesce) {
    KeyValueStore store;
    store.Open(dir);
    // The writer sets entered when it has reached its first write; the test sets release to let it
    // go on.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;  // touched by the writer thread only
    // The hook runs before every write, but a promise can be set only once, so later writes must
    // return before set_value.
    store.SetBeforeWriteHook([&] {
        if (!first) return;
        first = false;
        entered.set_value();
        released.wait();
    });

    store.SetInt("Level", 1);
    store.EndOfFrame();
    // Without this wait, Level 2 could replace snapshot 1 before the writer took it, and the count
    // of files below would depend on timing.
    entered.get_future().wait();  // the writer holds snapshot 1
    for (int level = 2; level <= 5; ++level) {
        store.SetInt("Level", level);
        store.EndOfFrame();  // would hang here if a frame waited for the writer
    }
    // The hook holds the writer ahead of the write itself, so four more frames have gone by with
    // no file on disk.
    EXPECT_FALSE(fs::exists(file));
    release.set_value();
    EXPECT_TRUE(store.Flush());

    KeyValueStore::Stats stats = store.GetStats();
    EXPECT_EQ(stats.snapshotsSubmitted, 5);
    EXPECT_EQ(stats.filesWritten, 2);  // 1, then 5; 2 to 4 were replaced before they were started
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 5}}));
    // The backup takes what the file held before the last write. Level 1 here shows that levels 2
    // to 4 never reached the disk.
    EXPECT_EQ(ReadFile(backup), StoreFormat::Encode({{"Level", 1}}));
}

// Each write first keeps the file's present contents as the backup. This goes on across a reopen:
// after 1, 2, close and 3, the file says 3 and the backup 2.
TEST_F(KeyValueStoreTest, BackupHoldsTheContentsBeforeTheLatestWrite) {
    KeyValueStore store;
    store.Open(dir);
    store.SetInt("Level", 1);
    store.Flush();
    EXPECT_FALSE(fs::exists(backup));  // nothing came before the first write
    store.SetInt("Level", 2);
    store.Flush();
    EXPECT_EQ(ReadFile(backup), StoreFormat::Encode({{"Level", 1}}));
    store.Close();

    KeyValueStore again;
    again.Open(dir);
    again.SetInt("Level", 3);
    again.Flush();
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 3}}));
    EXPECT_EQ(ReadFile(backup), StoreFormat::Encode({{"Level", 2}}));
}

// The notices the player is told about saving, in order, as the game takes them.
std::vector<std::string> TakeNotices() {
    std::vector<std::string> out;
    // Taking a notice removes it, so a second call returns only what came since the first. The
    // tests rely on this to show that the player is told once.
    while (auto n = SavedFiles::TakeNotice())
        out.push_back(n->kind == SavedFiles::Notice::Kind::WorksAgain ? "works again"
                      : n->kind == SavedFiles::Notice::Kind::Failed   ? "failed: " + n->reason
                                                                      : "not kept: " + n->reason);
    return out;
}

// A folder where the temporary file goes makes every write fail until it is gone.
TEST_F(KeyValueStoreTest, AFailedWriteIsReportedOnceAndRetriedUntilItSucceeds) {
    RunPart<SavedFilesState> saving;  // what the player is told, as in a running engine
    LogRecorder log;
    KeyValueStore store;
    store.Open(dir);
    fs::path temp = dir / "store.dat.tmp";
    fs::create_directory(temp);

    store.SetInt("Level", 4);
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(ErrorCount(log), 1);
    EXPECT_TRUE(
        log.Contains("Store could not save " + Quoted(file) + ": cannot create " + Quoted(temp)));
    EXPECT_EQ(store.GetInt("Level"), 4);  // the values stay in memory
    // Every frame changes a value and so submits a new snapshot, which keeps the failing write
    // being tried again.
    for (int frame = 0; frame < 3; ++frame) {
        store.SetInt("Frame", frame);
        store.EndOfFrame();
    }
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ErrorCount(log), 1);  // the same failure again is not repeated
    // At least 2 and not an exact number: each Flush waits for a failed try, but the frames
    // between them may have been merged into fewer writes.
    EXPECT_GE(store.GetStats().writesFailed, 2);
    // Nor is a run of failures whose reason changes from one write to the next: here the
    // rename fails (a folder where the file goes), then the create again, and so on.
    for (int turn = 0; turn < 4; ++turn) {
        // Even turns clear the temporary file's place, so creating it works, and put a folder with
        // something in it at the file's own place, so the rename onto it fails.
        if (turn % 2 == 0) {
            fs::remove(temp);
            fs::remove(file);
            fs::create_directories(file / "inside");
        } else {
            // The folder made in the turn before isn't empty, so it takes remove_all; fs::remove
            // would throw. With the temporary name blocked again, the write fails at its first
            // step.
            fs::remove_all(file);
            fs::create_directory(temp);
        }
        store.SetInt("Turn", turn);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(ErrorCount(log), 1);

    // The player is told once too, in plain words, and once more when it works again.
    EXPECT_EQ(TakeNotices(),
              std::vector<std::string>{"failed: the game's data folder can't be used"});

    // The last turn was an odd one, so the folder at the temporary name is the only thing still in
    // the way.
    fs::remove(temp);
    EXPECT_TRUE(store.Flush());  // retried although nothing changed since the failure
    EXPECT_EQ(log.Count("Store file " + Quoted(file) + " is saved again"), 1);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"works again"});
    store.Close();

    // The file holds the values as they stood last, Frame 2 included, although every write in
    // between failed: a retry saves what is in memory now, not the snapshot that failed first.
    KeyValueStore again;
    EXPECT_EQ(again.Open(dir), Status::Loaded);
    EXPECT_EQ(again.GetInt("Level"), 4);
    EXPECT_EQ(again.GetInt("Frame"), 2);
}

// Two stores on one folder (two copies of the game): the second is refused before it reads or
// writes anything, and the folder is free again once the first is closed.
TEST_F(KeyValueStoreTest, ASecondStoreOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    LogRecorder log;
    KeyValueStore first;
    ASSERT_EQ(first.Open(dir), Status::Created);
    first.SetInt("Level", 7);
    ASSERT_TRUE(first.Flush());
    KeyValueStore second;
    EXPECT_EQ(second.Open(dir), Status::InUse);
    EXPECT_FALSE(second.IsOpen());
    // The refused store reads as empty, not as a view of the first one's values.
    EXPECT_FALSE(second.HasKey("Level"));
    EXPECT_TRUE(log.HasError(
        "Data folder " + Quoted(dir) +
        " is in use by another copy of the game; close it first (nothing was read or saved)"));
    // The refused store still takes calls, but even its Close must leave the disk alone: the third
    // store below reads 7 and not 1.
    second.SetInt("Level", 1);
    second.Close();
    first.Close();
    KeyValueStore third;
    EXPECT_EQ(third.Open(dir), Status::Loaded);
    EXPECT_EQ(third.GetInt("Level"), 7);
}

// A data folder removed while the game runs is made again at the next write and locked, so a
// second copy started later is refused as before; if a second copy made it first, this one
// stops saving rather than write over that one's progress.
TEST_F(KeyValueStoreTest, ADataFolderRemovedMidRunIsLockedAgainWhenRemade) {
    RunPart<SavedFilesState> saving;
    LogRecorder log;
    {
        KeyValueStore store;
        ASSERT_EQ(store.Open(dir), Status::Created);
        store.SetInt("Level", 1);
        ASSERT_TRUE(store.Flush());
        // The lock goes with the folder it was taken on. One made later under the same name is
        // another folder with no lock, so the store has to lock it anew.
        fs::remove_all(dir);
        store.SetInt("Level", 2);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 2}}));
        // Being refused here shows that the remade folder is locked. Both stores end with this
        // block, which frees the folder for the next part.
        KeyValueStore second;
        EXPECT_EQ(second.Open(dir), Status::InUse);
    }
    EXPECT_TRUE(log.Contains("Data folder " + Quoted(dir) + " was gone; made it again"));

    KeyValueStore first;
    ASSERT_EQ(first.Open(dir), Status::Loaded);
    // The first store still holds the removed folder, which no longer guards this path, so the
    // second can make the folder and lock it.
    fs::remove_all(dir);
    KeyValueStore second;
    ASSERT_EQ(second.Open(dir), Status::Created);  // the new folder is the second copy's
    second.SetInt("Level", 7);
    ASSERT_TRUE(second.Flush());
    first.SetInt("Level", 3);
    first.EndOfFrame();
    EXPECT_FALSE(first.Flush());
    EXPECT_TRUE(log.HasError("Data folder " + Quoted(dir) +
                             " was made again by another copy of the game, which holds it now; "
                             "nothing more will be saved this run"));
    // The second copy's 7 is untouched by the first one's 3.
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 7}}));
    // The only notice of the whole test: a folder that could be made again and locked, as in the
    // first half, goes to the log but is not brought to the player.
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"not kept: the game is open twice"});
}

// A store file that is a link to one kept elsewhere stays a link: the write goes through it.
TEST_F(KeyValueStoreTest, ALinkedStoreFileIsWrittenThroughToTheFileItNames) {
    fs::create_directories(dir / "kept");
    const fs::path real = dir / "kept" / "real.dat";
    WriteFile(real, StoreFormat::Encode({{"Level", 2}}));
    // A relative target is resolved from the link's own folder, so this names dir/kept/real.dat.
    fs::create_symlink("kept/real.dat", file);
    KeyValueStore store;
    ASSERT_EQ(store.Open(dir), Status::Loaded);
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Flush());
    store.Close();
    // Renaming a new file onto the link would put a plain file in its place and leave real.dat at
    // Level 2.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadFile(real), StoreFormat::Encode({{"Level", 3}}));
    // The backup stays beside the link in the data folder, not beside the file that the link
    // names.
    EXPECT_EQ(ReadFile(backup), StoreFormat::Encode({{"Level", 2}}));
    EXPECT_FALSE(fs::exists(dir / "kept" / "real.dat.tmp"));
}

// ---------------------------------------------------------------- opening what is on disk

TEST_F(KeyValueStoreTest, FirstRunIsAnEmptyStoreWithoutAnyMessage) {
    LogRecorder log;
    KeyValueStore store;
    // Two levels are missing, and Open makes both.
    EXPECT_EQ(store.Open(dir / "new" / "folder"), Status::Created);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store.HasKey("Level"));
    store.Close();
    EXPECT_TRUE(fs::is_directory(dir / "new" / "folder"));
    EXPECT_FALSE(
        fs::exists(dir / "new" / "folder" / "store.dat"));  // nothing changed, nothing written
}

TEST_F(KeyValueStoreTest, StaleTemporaryFilesAreIgnoredAndRemoved) {
    WriteFile(file, StoreFormat::Encode({{"Level", 1}}));
    // This one is complete and even has a higher level, yet it must not be loaded: a write counts
    // only once its file has been renamed into place.
    WriteFile(dir / "store.dat.tmp", StoreFormat::Encode({{"Level", 9}}));  // a write cut short
    WriteFile(dir / "store.dat.bak.tmp", "threadlock-store 1 bytes=40 cr");
    LogRecorder log;
    KeyValueStore store;
    EXPECT_EQ(store.Open(dir), Status::Loaded);
    EXPECT_EQ(store.GetInt("Level"), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(dir / "store.dat.tmp"));
    EXPECT_FALSE(fs::exists(dir / "store.dat.bak.tmp"));
}

TEST_F(KeyValueStoreTest, AnUnusableFolderKeepsValuesInMemoryOnly) {
    RunPart<SavedFilesState> saving;
    // A plain file where the folder should be, so no folder can be made or opened there.
    WriteFile(dir / "plain", "not a folder");
    LogRecorder log;
    KeyValueStore store;
    EXPECT_EQ(store.Open(dir / "plain"), Status::MemoryOnly);
    ASSERT_EQ(ErrorCount(log), 1);
    EXPECT_TRUE(log.Contains("Store folder " + Quoted(dir / "plain") + " cannot be used"));
    // Setting and reading go on as usual and ending a frame does no harm; only Flush tells the
    // caller that nothing was saved.
    store.SetInt("Level", 3);
    store.EndOfFrame();
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ReadFile(dir / "plain"), "not a folder");
    EXPECT_EQ(TakeNotices(),
              std::vector<std::string>{"not kept: the game's data folder can't be used"});
}

// One way a store file can be spoiled, with the words that the error must use for it. The making
// is left to a function because one case needs a folder, which bytes can't describe.
struct Damage {
    const char* name;
    std::string fragment;                       // what the error line must say is wrong
    std::function<void(const fs::path&)> make;  // puts the damaged file in place
};

std::vector<Damage> Damages() {
    const std::string good = StoreFormat::Encode({{"Level", 7}, {"Money", 120.5f}});
    // Gives the body a matching length and checksum, so that Decode gets past the header and fails
    // on the entry.
    auto withBody = [](std::string body) {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", StoreFormat::Crc32(body));
        return "threadlock-store 1 bytes=" + std::to_string(body.size()) + " crc32=" + crc + "\n" +
               body;
    };
    // The returned function keeps its own copy of the bytes, because it runs after Damages has
    // returned and the strings here are gone.
    auto write = [](std::string bytes) {
        return [bytes](const fs::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    // Changes Level 7 to 8 within the body. The length stays right and the line stays well formed,
    // so only the checksum can tell.
    std::string flipped = good;
    flipped[flipped.find("\t7\n") + 1] = '8';
    // Each case must be caught by a different check. Dropping the last 4 bytes leaves the header
    // whole and promising more than there is, while the first 20 bytes end at "threadlock-store 1
    // b", before the header's newline.
    return {
        {"bad checksum", "bad checksum: the header says", write(flipped)},
        {"truncated", "truncated: the header promises", write(good.substr(0, good.size() - 4))},
        {"cut in the header", "the header line is cut short", write(good.substr(0, 20))},
        {"empty", "the file is empty", write("")},
        {"garbage", "it does not start with a store header",
         write("\x89PNG\r\n\x1a\n\x00\x00junk")},
        {"trailing bytes", "bytes of entries where the header promises",
         write(good + "Level\ti\t99\n")},
        {"no version number", "format version '1b' is not supported",
         write("threadlock-store 1b bytes=0 crc32=00000000\n")},
        {"bad entry", "line 2: unknown type 'x'", write(withBody("Level\tx\t7\n"))},
        {"a folder", "it is a folder, not a file",
         [](const fs::path& p) { fs::create_directory(p); }},
    };
}

TEST_F(KeyValueStoreTest, DamagedFileIsReportedKeptAsideAndReplacedByBackupOrDefaults) {
    // Level 6 here against 7 in the damaged files, so the value read back tells which file it came
    // from.
    const std::string goodBackup = StoreFormat::Encode({{"Level", 6}});
    for (const Damage& damage : Damages()) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", good backup" : ", no backup"));
            // Starting over each round keeps the name damaged-1 free; a file left from the round
            // before would push the next one to damaged-2.
            fs::remove_all(dir);
            fs::create_directory(dir);
            damage.make(file);
            // Read before Open, which moves the file away. A folder has no bytes to compare and is
            // checked by its kind below.
            std::string damagedBytes = fs::is_regular_file(file) ? ReadFile(file) : "";
            if (withBackup) WriteFile(backup, goodBackup);

            LogRecorder log;
            KeyValueStore store;
            EXPECT_EQ(store.Open(dir), withBackup ? Status::Recovered : Status::Reset);
            ASSERT_EQ(ErrorCount(log), 1);
            const std::string& line = log.Lines()[0].text;
            fs::path aside = dir / "store.dat.damaged-1";
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the line begins with the text. The same single line must also say what is
            // wrong, where the file went and what is used instead.
            EXPECT_EQ(line.rfind("Store file " + Quoted(file) + " is damaged: ", 0), 0u) << line;
            EXPECT_NE(line.find(damage.fragment), std::string::npos) << line;
            EXPECT_NE(line.find("kept it as " + Quoted(aside)), std::string::npos) << line;
            EXPECT_NE(line.find(withBackup ? "loaded the backup " + Quoted(backup)
                                           : "starting with an empty store"),
                      std::string::npos)
                << line;
            if (std::string(damage.name) == "a folder") {
                EXPECT_TRUE(fs::is_directory(aside));
            } else {
                EXPECT_EQ(ReadFile(aside), damagedBytes);
            }
            EXPECT_EQ(store.GetInt("Level", -1), withBackup ? 6 : -1);
            // Money stood in the damaged file but not in the backup, so finding it would mean that
            // part of a damaged file had been used.
            EXPECT_FALSE(store.HasKey("Money"));

            // The first frame puts a good file back even though nothing changed.
            store.EndOfFrame();
            EXPECT_TRUE(store.Flush());
            store.Close();
            // Leaves only what the second Open says, which must be nothing: the damage is reported
            // in one run and not again.
            log.Clear();
            KeyValueStore again;
            EXPECT_EQ(again.Open(dir), Status::Loaded);
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_EQ(again.GetInt("Level", -1), withBackup ? 6 : -1);
            again.SetInt("Level", 8);
            EXPECT_TRUE(again.Flush());
            EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 8}}));
        }
    }
}

// A file that can't be opened or read, or that a newer version of the game wrote, may be the
// player's progress: it is not damaged. Both files stay as they are, nothing is written this
// run, the game plays from the backup if that reads whole, and the player is told.
TEST_F(KeyValueStoreTest, AStoreThatCantBeReadOrIsNewerIsLeftAsItIsAndNothingIsSaved) {
    // The version in the header decides on its own. The checksum is a dummy, and the entry line is
    // not one that version 1 could read.
    const std::string newer = "threadlock-store 2 bytes=4 crc32=00000000\nnew\n";
    const std::string good = StoreFormat::Encode({{"Level", 6}});
    const bool root = ::geteuid() == 0;  // permissions don't stop root
    struct Case {
        const char* name;
        std::string fileBytes, backupBytes;  // empty: no such file
        bool lockFile = false;               // the file can't be opened: permission refused
        bool lockBackup = false;             // the backup likewise
        // Uses up the process's file descriptors for the length of Open, so that both files fail
        // to open for a reason that has nothing to do with their contents.
        bool fewFiles = false;               // too many open files: only the folder opens
        Status status;
        std::string fragment;  // what the error line says
        // Tells the sources apart: 6 or 5 comes from the backup, and -1 is the default read from
        // an empty store.
        int level;             // what the store reads, -1 for empty
        std::string notice;
    };
    // The third case shows that a newer backup protects a damaged file too: garbage that would
    // otherwise be moved aside stays where it is. In the refused-file case the backup says 5 while
    // the file says 6, so reading 5 shows that the backup was used.
    const Case cases[] = {
        {"newer file, good backup", newer, good, false, false, false, Status::Newer,
         "was saved by a newer version of the game (format version 2; this build reads version "
         "1): update the game to go on with it; nothing was moved or written; playing from the "
         "backup " +
             Quoted(backup) + " without saving",
         6, "not kept: the saved game is from a newer version; update the game to go on with it"},
        {"newer file, no backup", newer, "", false, false, false, Status::Newer,
         "playing from an empty store without saving", -1,
         "not kept: the saved game is from a newer version; update the game to go on with it"},
        {"damaged file, newer backup", "garbage", newer, false, false, false, Status::Newer,
         "is damaged: it does not start with a store header; its backup " + Quoted(backup) +
             " was saved by a newer version",
         -1, "not kept: the saved game is from a newer version; update the game to go on with it"},
        {"too many open files", good, good, false, false, true, Status::Unreadable,
         "can't be read (Too many open files); its backup " + Quoted(backup) +
             " can't be read (Too many open files); nothing was moved or written",
         -1, "not kept: the saved game can't be opened (too many files are open)"},
        {"file refused", good, StoreFormat::Encode({{"Level", 5}}), true, false, false,
         Status::Unreadable, "can't be read (Permission denied)", 5,
         "not kept: the saved game can't be opened (the game isn't allowed to use its data "
         "folder)"},
        {"no file, backup refused", "", good, false, true, false, Status::Unreadable,
         "is missing; its backup " + Quoted(backup) + " can't be read (Permission denied)", -1,
         "not kept: the saved game can't be opened (the game isn't allowed to use its data "
         "folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root could read the locked files, so Open would succeed and the expected status would be
        // wrong.
        if (root && (c.lockFile || c.lockBackup)) continue;
        fs::remove_all(dir);
        fs::create_directory(dir);
        if (!c.fileBytes.empty()) WriteFile(file, c.fileBytes);
        if (!c.backupBytes.empty()) WriteFile(backup, c.backupBytes);
        // Only after the contents are written, since a file without permissions could not be
        // opened for writing either.
        if (c.lockFile) fs::permissions(file, fs::perms::none);
        if (c.lockBackup) fs::permissions(backup, fs::perms::none);

        RunPart<SavedFilesState> saving;
        LogRecorder log;
        KeyValueStore store;
        Status status;
        if (c.fewFiles) {
            // Room for one more descriptor: the folder's lock takes it, the files find none.
            rlimit before{};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
            // dup returns the lowest free descriptor number, which is the next one that Open will
            // get.
            const int lowest = ::dup(0);
            ASSERT_GE(lowest, 0);
            ::close(lowest);
            rlimit few = before;
            // The limit is one above the highest number allowed. If the lowest free number is 5, a
            // limit of 6 lets the folder take 5 and refuses the next file.
            few.rlim_cur = static_cast<rlim_t>(lowest) + 1;
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
            status = store.Open(dir);
            // Put back before anything else is checked, because reading and listing files below
            // need descriptors too.
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
        } else {
            status = store.Open(dir);
        }
        EXPECT_EQ(status, c.status);
        // One line covers the file and its backup together, even when neither can be read.
        ASSERT_EQ(ErrorCount(log), 1);
        EXPECT_NE(log.Lines()[0].text.find("Store file " + Quoted(file)), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.fragment), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(store.GetInt("Level", -1), c.level);
        EXPECT_EQ(TakeNotices(), std::vector<std::string>{c.notice});

        // The run plays on; nothing of it reaches the disk, and nothing there moved.
        store.SetInt("Level", 9);
        store.EndOfFrame();
        EXPECT_FALSE(store.Flush());
        store.Close();
        // The test itself must read the files below. This waits until the store is closed, so that
        // the run above never had the access back.
        if (c.lockFile) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        if (c.lockBackup) fs::permissions(backup, fs::perms::owner_read | fs::perms::owner_write);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // A folder is listed in no set order. The expected names are added already sorted, the
        // shorter before the one that continues it. An exact match also rules out temporary files,
        // files set aside and anything left by the lock.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        if (!c.fileBytes.empty()) expected.push_back("store.dat");
        if (!c.backupBytes.empty()) expected.push_back("store.dat.bak");
        EXPECT_EQ(names, expected);
        if (!c.fileBytes.empty()) {
            EXPECT_EQ(ReadFile(file), c.fileBytes);
        }
        if (!c.backupBytes.empty()) {
            EXPECT_EQ(ReadFile(backup), c.backupBytes);
        }
    }
}

// The number given is the first one free: with 1 and 2 taken, the file becomes damaged-3. Without
// a backup the store starts empty, hence Reset.
TEST_F(KeyValueStoreTest, EarlierDamagedFilesAreNeverOverwritten) {
    WriteFile(dir / "store.dat.damaged-1", "first");
    WriteFile(dir / "store.dat.damaged-2", "second");
    WriteFile(file, "third");
    LogRecorder log;
    KeyValueStore store;
    EXPECT_EQ(store.Open(dir), Status::Reset);
    EXPECT_TRUE(log.Contains("kept it as " + Quoted(dir / "store.dat.damaged-3")));
    EXPECT_EQ(ReadFile(dir / "store.dat.damaged-1"), "first");
    EXPECT_EQ(ReadFile(dir / "store.dat.damaged-2"), "second");
    EXPECT_EQ(ReadFile(dir / "store.dat.damaged-3"), "third");
}

TEST_F(KeyValueStoreTest, DamagedFileAndDamagedBackupGiveTwoLinesAndAnEmptyStore) {
    WriteFile(file, "garbage");
    // A backup of no bytes counts as damaged, not as missing, so it gets an error line and is set
    // aside as well.
    WriteFile(backup, "");
    LogRecorder log;
    KeyValueStore store;
    EXPECT_EQ(store.Open(dir), Status::Reset);
    ASSERT_EQ(ErrorCount(log), 2);
    // The file's line comes first although it already tells how the backup fared, so both files
    // have to be looked at before either line is logged.
    EXPECT_NE(log.Lines()[0].text.find("the backup is damaged too, starting with an empty store"),
              std::string::npos);
    EXPECT_EQ(log.Lines()[1].text, "Store backup " + Quoted(backup) +
                                       " is damaged: the file is empty; kept it as " +
                                       Quoted(dir / "store.dat.bak.damaged-1"));
    EXPECT_EQ(ReadFile(dir / "store.dat.damaged-1"), "garbage");
    EXPECT_TRUE(fs::exists(dir / "store.dat.bak.damaged-1"));
    // The store is empty and nothing was set, yet a file is due because the damaged one was moved
    // away. It holds a header and no entries.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({}));
}

// A backup without its file is not a first run: the status is Recovered and the loss is logged as
// an error, where a folder with neither gives Created and no message.
TEST_F(KeyValueStoreTest, MissingFileWithABackupLoadsTheBackup) {
    WriteFile(backup, StoreFormat::Encode({{"Level", 5}}));
    LogRecorder log;
    KeyValueStore store;
    EXPECT_EQ(store.Open(dir), Status::Recovered);
    EXPECT_TRUE(log.HasError("Store file " + Quoted(file) + " is missing; loaded the backup " +
                             Quoted(backup)));
    EXPECT_EQ(store.GetInt("Level"), 5);
    // The values are just as they were loaded, but the main file is missing, so Flush must write
    // it all the same.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(file), StoreFormat::Encode({{"Level", 5}}));
}

}  // namespace
