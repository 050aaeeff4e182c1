// The engine's downloader against the HTTP peer: data and file tasks with
// their progress, every callback on the main thread inside a frame, the
// refused schemes (also behind a redirect), the time-out, the byte cap
// (announced or not), and transfers cancelled by destruction and by
// cancelAll.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine_fixture.h"
#include "network/Downloader.h"
#include "test_peers.h"

using namespace cocos2d;
using namespace cocos2d::network;
using namespace std::chrono_literals;

namespace {

// What one downloader told, callback by callback.
struct Record {
    int successes = 0, errors = 0, progressCalls = 0;
    std::vector<unsigned char> data;
    int errorCode = 0, errorCodeInternal = 0;
    std::string error, identifier;
    int64_t lastTotal = 0, expected = 0, sumOfDeltas = 0;
    bool progressAfterEnd = false;
    int ends() const { return successes + errors; }
};

class DownloaderTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(test_peers::port("http").empty()) << "the HTTP peer is not running (ctest starts it)";
        Director::getInstance()->startAnimation();
        folder = std::filesystem::temp_directory_path() / ("downloader-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        Downloader::setDefaultLimits(Downloader::Limits());
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }

    static std::string http(const std::string& path) { return "http://127.0.0.1:" + test_peers::port("http") + path; }

    // A downloader whose callbacks fill `record`, checking each is delivered
    // on the main thread inside a frame.
    std::unique_ptr<Downloader> recording(Record& record, const Downloader::Limits& limits = {}) {
        auto d = std::make_unique<Downloader>(limits);
        Downloader* self = d.get();
        auto delivered = [self](const char* what) { test_peers::expectDelivered<Downloader>(what, self, nullptr); };
        d->onDataTaskSuccess = [&record, delivered](const DownloadTask& task, std::vector<unsigned char>& data) {
            delivered("data success");
            ++record.successes;
            record.identifier = task.identifier;
            record.data = data;
        };
        d->onFileTaskSuccess = [&record, delivered](const DownloadTask& task) {
            delivered("file success");
            ++record.successes;
            record.identifier = task.identifier;
        };
        d->onTaskProgress = [&record, delivered](const DownloadTask&, int64_t delta, int64_t total, int64_t expected) {
            delivered("progress");
            if (record.ends()) record.progressAfterEnd = true;
            ++record.progressCalls;
            record.sumOfDeltas += delta;
            record.lastTotal = total;
            record.expected = expected;
        };
        d->onTaskError = [&record, delivered](const DownloadTask& task, int code, int internal, const std::string& why) {
            delivered("error");
            ++record.errors;
            record.identifier = task.identifier;
            record.errorCode = code;
            record.errorCodeInternal = internal;
            record.error = why;
        };
        return d;
    }

    static bool until(const Record& record) {
        return test_peers::framesUntil([&] { return record.ends() > 0; });
    }

    std::filesystem::path folder;
};

TEST_F(DownloaderTest, ADataTaskBringsTheBytesWithProgressThenSuccess) {
    Record record;
    auto d = recording(record);
    auto task = d->createDownloadDataTask(http("/bytes?n=300000"), "big");
    EXPECT_EQ(task->requestURL, http("/bytes?n=300000"));
    EXPECT_EQ(record.ends(), 0) << "nothing is delivered inside createDownloadDataTask";
    ASSERT_TRUE(until(record));
    EXPECT_EQ(record.successes, 1);
    EXPECT_EQ(record.identifier, "big");
    ASSERT_EQ(record.data.size(), 300000u);
    for (std::size_t i = 0; i < record.data.size(); i += 4099) ASSERT_EQ(record.data[i], i % 256) << i;
    EXPECT_GE(record.progressCalls, 1);
    EXPECT_EQ(record.sumOfDeltas, 300000);
    EXPECT_EQ(record.lastTotal, 300000);
    EXPECT_EQ(record.expected, 300000);
    EXPECT_FALSE(record.progressAfterEnd);
}

TEST_F(DownloaderTest, AFileTaskEndsInTheFileAndLeavesNoPartialFile) {
    Record record;
    auto d = recording(record);
    const std::string path = (folder / "deep" / "file.bin").string();
    d->createDownloadFileTask(http("/bytes?n=200000&chunked=1"), path, "file");
    ASSERT_TRUE(until(record));
    ASSERT_EQ(record.successes, 1) << record.error;
    EXPECT_EQ(std::filesystem::file_size(path), 200000u);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_EQ(record.expected, -1) << "a chunked answer announces no size";
}

// Each fails with these codes; a file task leaves no file behind.
TEST_F(DownloaderTest, FailuresComeWithTheTransferLibrarysCodes) {
    struct Case {
        const char* name;
        std::string url;
        int code;
        int internal;
    };
    const Case cases[] = {
        {"a 404", http("/missing"), DownloadTask::ERROR_IMPL_INTERNAL, 22},  // CURLE_HTTP_RETURNED_ERROR
        {"a file: URL", "file:///etc/hostname", DownloadTask::ERROR_INVALID_PARAMS, 1},  // CURLE_UNSUPPORTED_PROTOCOL
        {"a redirect to file:", http("/redirect?to=file:///etc/hostname"), DownloadTask::ERROR_IMPL_INTERNAL, 1},
        {"a malformed URL", "http://[::1", DownloadTask::ERROR_INVALID_PARAMS, 3},  // CURLE_URL_MALFORMAT
        {"a closed port", "http://127.0.0.1:" + test_peers::port("closed") + "/", DownloadTask::ERROR_IMPL_INTERNAL, 7},
    };
    for (const Case& c : cases) {
        for (bool toFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? " (file)" : " (data)"));
            Record record;
            auto d = recording(record);
            const std::string path = (folder / "failed.bin").string();
            if (toFile)
                d->createDownloadFileTask(c.url, path);
            else
                d->createDownloadDataTask(c.url);
            EXPECT_EQ(record.ends(), 0);
            ASSERT_TRUE(until(record));
            EXPECT_EQ(record.errors, 1);
            EXPECT_EQ(record.errorCode, c.code);
            EXPECT_EQ(record.errorCodeInternal, c.internal) << record.error;
            EXPECT_FALSE(record.error.empty());
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        }
    }
}

TEST_F(DownloaderTest, TheTimeOutAndTheCapEndADownload) {
    struct Case {
        const char* name;
        std::string path;
        Downloader::Limits limits;
        int internal;
    };
    const Case cases[] = {
        {"over the total time-out", "/slow?ms=3000", {30'000, 300, 1 << 20}, 28},         // CURLE_OPERATION_TIMEDOUT
        {"over the cap, announced", "/bytes?n=100001", {30'000, 60'000, 100'000}, 63},      // CURLE_FILESIZE_EXCEEDED
        {"over the cap, chunked", "/bytes?n=300000&chunked=1", {30'000, 60'000, 100'000}, 23},  // CURLE_WRITE_ERROR
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        auto d = recording(record, c.limits);
        d->createDownloadDataTask(http(c.path));
        ASSERT_TRUE(until(record));
        EXPECT_EQ(record.errors, 1);
        EXPECT_EQ(record.errorCode, DownloadTask::ERROR_IMPL_INTERNAL);
        EXPECT_EQ(record.errorCodeInternal, c.internal) << record.error;
        EXPECT_LE(record.lastTotal, 100'000);
    }
    // Exactly at the cap is allowed.
    Record record;
    auto d = recording(record, {30'000, 60'000, 100'000});
    d->createDownloadDataTask(http("/bytes?n=100000&chunked=1"));
    ASSERT_TRUE(until(record));
    EXPECT_EQ(record.successes, 1) << record.error;
}

// Data tasks side by side, each under its own cap, are capped together too,
// across downloaders: with eight 900 000-byte downloads held undelivered
// under a cap of 3 MiB for all, at most three come whole and the others fail
// as they would pass it; all they held is let go once delivered.
TEST_F(DownloaderTest, DataTasksInMemoryAreCappedTogether) {
    const Downloader::Limits limits{30'000, 60'000, 1 << 20, 3 << 20};
    Record first, second;
    auto one = recording(first, limits);
    auto other = recording(second, limits);
    for (int i = 0; i < 4; ++i) {
        one->createDownloadDataTask(http("/bytes?n=900000"));
        other->createDownloadDataTask(http("/bytes?n=900000"));
    }
    // No frame yet: what comes whole stays held until it is delivered.
    std::this_thread::sleep_for(2s * test_peers::kSlowdown);
    EXPECT_LE(Downloader::heldBytes(), std::size_t(3) << 20);
    ASSERT_TRUE(test_peers::framesUntil([&] { return first.ends() + second.ends() == 8; }));
    const int whole = first.successes + second.successes;
    EXPECT_GE(whole, 1);
    EXPECT_LE(whole, 3);
    for (const Record* r : {&first, &second}) {
        if (r->errors == 0) continue;
        EXPECT_EQ(r->error, "the downloads in memory would hold more than 3145728 bytes");
        EXPECT_EQ(r->errorCodeInternal, 23);  // CURLE_WRITE_ERROR
    }
    for (int i = 0; i < 3; ++i) test_peers::frame();
    EXPECT_EQ(Downloader::heldBytes(), 0u);
}

// A downloader destroyed, or cancelled with every other, while its
// transfers run: its worker is stopped, nothing is called afterwards, and
// no partial file is left.
TEST_F(DownloaderTest, CancelledTransfersCallNothingAndLeaveNoFile) {
    for (bool byCancelAll : {false, true}) {
        SCOPED_TRACE(byCancelAll ? "cancelAll" : "destroyed");
        Record record;
        auto d = recording(record);
        const std::string path = (folder / "cancelled.bin").string();
        d->createDownloadFileTask(http("/slow?ms=2000"), path);
        d->createDownloadDataTask(http("/slow?ms=2000"));
        d->createDownloadDataTask("file:///etc/hostname");  // refused, its error still queued
        std::this_thread::sleep_for(50ms);  // the transfers under way
        if (byCancelAll) {
            Downloader::cancelAll();
            EXPECT_FALSE(d->onTaskError) << "cancelAll drops the callbacks";
        } else {
            d.reset();
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        for (int i = 0; i < 30; ++i) {
            test_peers::frame();
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(record.ends(), 0);
    }
}

// A callback may destroy its own downloader.
TEST_F(DownloaderTest, ACallbackMayDestroyItsDownloader) {
    auto d = std::make_unique<Downloader>();
    bool called = false;
    d->onDataTaskSuccess = [&](const DownloadTask&, std::vector<unsigned char>& data) {
        d.reset();
        called = data.size() == 5;
    };
    d->createDownloadDataTask(http("/text"));
    ASSERT_TRUE(test_peers::framesUntil([&] { return called; }));
    EXPECT_FALSE(d);
}

}  // namespace
