// Replacing a file durably, checked on a simulated disk that knows what a power cut
// keeps: file data only once forced to disk, folder entries (creates and renames) only
// once the folder is forced, or, on a file system that journals names ahead of data,
// every name change with whatever data was forced. Each step of the write is failed or
// cut in turn; the file must always read as the old save or the new one, whole.
#include "platform/store/durable_file.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::FileLayer;

class SimulatedDisk final : public FileLayer {
public:
    struct Inode {
        std::string written, onDisk;
    };

    // Names and data as they are before anything runs, all on the disk.
    void put(const std::string& name, const std::string& data) {
        const int id = next_++;
        inodes_[id] = {data, data};
        names_[name] = id;
        namesOnDisk_ = names_;
    }
    // The calls from this one on fail: the one given by `failAt` (0 = the first) with
    // an error, or, when `powerCut`, that one and every later one, with nothing after
    // it reaching the disk.
    void failFrom(int failAt, bool powerCut) {
        failAt_ = failAt;
        powerCut_ = powerCut;
    }
    const std::vector<std::string>& calls() const { return calls_; }

    // What a reader sees now (nullopt: no such file).
    std::optional<std::string> read(const std::string& name) const {
        const auto it = names_.find(name);
        return it == names_.end() ? std::nullopt
                                  : std::optional<std::string>(inodes_.at(it->second).written);
    }
    // What a reader sees after a power cut now, with names as last forced, or with every
    // name change kept (a journal that writes names ahead of data).
    std::optional<std::string> afterPowerCut(const std::string& name, bool namesJournaled) const {
        const auto& names = namesJournaled ? names_ : namesOnDisk_;
        const auto it = names.find(name);
        return it == names.end() ? std::nullopt
                                 : std::optional<std::string>(inodes_.at(it->second).onDisk);
    }

    int create(const std::string& path, std::string& error) override {
        if (fails("create", error)) {
            return -1;
        }
        const int id = next_++;
        inodes_[id] = {};
        names_[path] = id;
        return id;
    }
    bool write(int fd, const std::string& bytes, std::string& error) override {
        if (fails("write", error)) {
            inodes_[fd].written += bytes.substr(0, bytes.size() / 2); // a torn write
            return false;
        }
        inodes_[fd].written += bytes;
        return true;
    }
    bool sync(int fd, std::string& error) override {
        if (fails("sync", error)) {
            return false;
        }
        inodes_[fd].onDisk = inodes_[fd].written;
        return true;
    }
    bool close(int, std::string& error) override { return !fails("close", error); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        if (fails("rename", error) || names_.count(from) == 0) {
            return false;
        }
        names_[to] = names_[from];
        names_.erase(from);
        return true;
    }
    bool syncFolder(const std::string&, std::string& error) override {
        if (fails("syncFolder", error)) {
            return false;
        }
        namesOnDisk_ = names_;
        return true;
    }
    void remove(const std::string& path) override {
        std::string error;
        if (!fails("remove", error)) {
            names_.erase(path);
        }
    }

private:
    bool fails(const char* call, std::string& error) {
        const int index = static_cast<int>(calls_.size());
        calls_.emplace_back(call);
        if (index == failAt_ || (powerCut_ && failAt_ >= 0 && index > failAt_)) {
            error = "simulated failure";
            return true;
        }
        return false;
    }

    std::map<int, Inode> inodes_;
    std::map<std::string, int> names_, namesOnDisk_;
    int next_ = 0;
    int failAt_ = -1;
    bool powerCut_ = false;
    std::vector<std::string> calls_;
};

const std::string kFile = "save/progress.xml";
const std::string kOld = "<store>old save</store>";
const std::string kNew = "<store>new save, a good deal longer than the old one</store>";

TEST(DurableFileTest, TheDataReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    SimulatedDisk disk;
    disk.put(kFile, kOld);
    EXPECT_EQ(engine::replaceFileDurably(kFile, kNew, disk), "");
    const std::vector<std::string> expected = {"create", "write",  "sync",
                                               "close",  "rename", "syncFolder"};
    EXPECT_EQ(disk.calls(), expected);
    EXPECT_EQ(disk.read(kFile), kNew);
    EXPECT_EQ(disk.read(engine::temporaryNameFor(kFile)), std::nullopt);
    for (bool journaled : {false, true}) {
        EXPECT_EQ(disk.afterPowerCut(kFile, journaled), kNew) << "names journaled " << journaled;
    }
}

TEST(DurableFileTest, AFailedStepIsReportedAndLeavesTheOldFileWhole) {
    struct Case {
        int failAt;
        const char* message;
        std::optional<std::string> fileAfter;
    };
    const Case cases[] = {
        {0, "cannot create 'save/progress.xml.tmp.", kOld},
        {1, "cannot write 'save/progress.xml.tmp.", kOld},
        {2, "cannot force to disk 'save/progress.xml.tmp.", kOld},
        {3, "cannot close 'save/progress.xml.tmp.", kOld},
        {4, "cannot replace the file", kOld},
        // The new save is in place but might not survive a power cut: still a failure.
        {5, "cannot force the folder 'save' to disk", kNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SimulatedDisk disk;
        disk.put(kFile, kOld);
        disk.failFrom(c.failAt, false);
        const std::string problem = engine::replaceFileDurably(kFile, kNew, disk);
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
        EXPECT_NE(problem.find("simulated failure"), std::string::npos) << problem;
        EXPECT_EQ(disk.read(kFile), c.fileAfter);
        EXPECT_EQ(disk.read(engine::temporaryNameFor(kFile)), std::nullopt);
    }
}

TEST(DurableFileTest, APowerCutAtAnyStepLeavesTheOldSaveOrTheNewOneWhole) {
    for (int cut = 0; cut <= 6; ++cut) {
        for (bool journaled : {false, true}) {
            SCOPED_TRACE("cut before call " + std::to_string(cut) + ", names journaled " +
                         std::to_string(journaled));
            SimulatedDisk disk;
            disk.put(kFile, kOld);
            disk.failFrom(cut, true);
            const bool reportedSaved = engine::replaceFileDurably(kFile, kNew, disk).empty();
            const std::optional<std::string> kept = disk.afterPowerCut(kFile, journaled);
            EXPECT_TRUE(kept == kOld || kept == kNew) << (kept ? *kept : "(no file)");
            if (reportedSaved) {
                EXPECT_EQ(kept, kNew); // a save reported done must outlive the cut
            }
        }
    }
}

TEST(DurableFileTest, AFirstSaveSurvivesAPowerCutOnlyOnceReportedDone) {
    for (int cut = 0; cut <= 6; ++cut) {
        SCOPED_TRACE("cut before call " + std::to_string(cut));
        SimulatedDisk disk;
        disk.failFrom(cut, true);
        const bool reportedSaved = engine::replaceFileDurably(kFile, kNew, disk).empty();
        for (bool journaled : {false, true}) {
            const std::optional<std::string> kept = disk.afterPowerCut(kFile, journaled);
            EXPECT_TRUE(kept == std::nullopt || kept == kNew) << *kept;
            if (reportedSaved) {
                EXPECT_EQ(kept, kNew);
            }
        }
    }
}

} // namespace
