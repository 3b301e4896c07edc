#include "engine/media/AssetFolder.h"

#include <utility>
#include <vector>

#include "engine/media/AssetPacks.h"
#include "engine/media/Audio.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

struct Reader {
    std::string ending;
    void (*read)(const std::string& file);
};

struct Folder {
    std::shared_ptr<const std::string> dir = std::make_shared<const std::string>("assets");
    uint64_t changes = 0;
    std::vector<Reader> readers{{".mp3", checkSoundAhead}};
    // The pack list's files, walked a few lines a frame; made again for a new folder.
    ListWalk filesAhead;
    uint64_t walking = ~uint64_t{0};  // the count of changes the walk was made at
};

Folder& folder() {
    static Folder f;
    return f;
}

// One allocation: a scene build asks for the paths of a hundred pictures in one frame.
std::string joinPath(const std::string& dir, const std::string& file) {
    std::string path;
    path.reserve(dir.size() + 1 + file.size());
    path.append(dir).append(1, '/').append(file);
    return path;
}

// A few lines of the pack list a frame, and at most one file.
void readFileAhead(Folder& f) {
    if (f.walking != f.changes) {
        f.walking = f.changes;
        f.filesAhead = ListWalk(AssetPacks::kPackList);
    }
    std::string file;
    for (int line = 0; line < 32 && f.filesAhead.next(file); ++line) {
        for (const Reader& r : f.readers) {
            if (file.ends_with(r.ending)) {
                r.read(file);
                return;
            }
        }
    }
}

}  // namespace

void AssetFolder::set(std::string dir) {
    Folder& f = folder();
    f.dir = std::make_shared<const std::string>(std::move(dir));
    ++f.changes;
    TextureCache::clear();
}

const std::string& AssetFolder::path() {
    return *folder().dir;
}

const std::shared_ptr<const std::string>& AssetFolder::shared() {
    return folder().dir;
}

uint64_t AssetFolder::changes() {
    return folder().changes;
}

std::string AssetFolder::pathOf(const std::string& file) {
    // Asset names are plain file names; a name that climbs out of the folder is not one.
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') return {};
    return joinPath(*folder().dir, file);
}

void AssetFolder::readAheadWith(const std::string& ending, void (*read)(const std::string& file)) {
    for (Reader& r : folder().readers) {
        if (r.ending == ending) {
            r.read = read;
            return;
        }
    }
    folder().readers.push_back({ending, read});
}

void AssetFolder::readAhead() {
    // Two a frame: by the time a child has chosen a room its pictures' sizes are known.
    TextureCache::readSizesAhead(2);
    readFileAhead(folder());
}

void AssetFolder::releaseUnused() {
    TextureCache::releaseUnused();
    AudioEngine::instance().releaseUnused();
}

}  // namespace engine
