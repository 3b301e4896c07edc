#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The game's asset folder and the one place that knows where it is: every picture, sound,
// particle file and list the game names is read from it. It reads ahead of their first use
// what a frame has time for, and lets the pictures no scene holds go.
class AssetFolder {
  public:
    // What was read from the folder before (pictures, sizes, the files read ahead) is
    // forgotten, even for the same folder.
    static void set(std::string dir);
    static const std::string& path();
    // Shared with the pictures found in it, which decode from it later.
    static const std::shared_ptr<const std::string>& shared();
    // Counts the calls of set(): what was read from the folder before the count changed
    // may be out of date, even under the same name.
    static uint64_t changes();
    // The path of one of its files; empty for a name that is no plain file name.
    static std::string pathOf(const std::string& file);

    // How the files of a kind that the media do not read themselves (particle files) are
    // read ahead, by the ending of their names.
    static void readAheadWith(const std::string& ending, void (*read)(const std::string& file));
    // Once a frame: the sizes of two more pictures and one more sound or particle file of the
    // packs, checked ahead of their first use: rooms start them mid-game, where reading a
    // file stalls the frame.
    static void readAhead();
    // Once a scene has left the stage: the pictures nothing holds any more go.
    static void releaseUnused();
};

}  // namespace engine
