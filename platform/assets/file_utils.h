// Finding and reading asset files: one asset root, the engine's default search paths
// ("" = the root itself) and the paths the game appends ("res", then "res/panelccs").
// A name is looked up in each search path in order; the first existing file wins.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return root_; }
    // Search paths relative to the asset root (absolute ones are used as they are).
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first match, or "" when nothing matches. An absolute name is
    // returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Where `name` was last found under the current root and search paths, without a
    // look at the disk (the file may have gone since); nullptr when it was not. For
    // callers that already hold what the file gave (a texture, a sound found): a blast
    // asks for the same names again and again. Good until the next call here.
    const std::string* rememberedPath(const std::string& name) const;
    // Whole file as text / bytes; nullopt when missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;
    // The bytes of the file at `path` itself (no search, no log): safe on any thread.
    // nullopt with `error` saying why ("cannot open", "read error").
    static std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path,
                                                                   std::string& error);

    // Finds the built asset root: $ISLES_ASSETS, next to the executable
    // (../assets from build/bin, or ../share/sweet-isles when installed), or the
    // compiled-in build folder. An $ISLES_ASSETS that names a missing, empty or wrong
    // folder is not passed over: "" is returned and `error` (when given) gets one line
    // naming the folder and the problem.
    static std::string locateAssetRoot(const std::string& argv0, std::string* error = nullptr);
    // The asset root beside an executable: ../assets (a build tree), else
    // ../share/sweet-isles (an installed game); "" when neither is there.
    static std::string assetRootBeside(const std::string& executable);

private:
    std::string root_;
    std::vector<std::string> searchPaths_{""};
    // Names already resolved under the current root and search paths (a changed root or
    // search path forgets them); a remembered path is used while its file is still there.
    mutable std::unordered_map<std::string, std::string> resolved_;
};

} // namespace engine
