// The fuzz targets: one per reader of outside bytes, each feeding an input
// to its reader as a file would reach it, with the seeds the program's own
// writers produce. A target file registers itself with TANDREL_FUZZ_TARGET;
// the program tandrel-fuzz (FuzzMain.cpp) runs one target under libFuzzer or
// replays files through it. See fuzz/README.md.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace TandrelFuzz {

// Collects a target's seeds: each a name (a file name) and the bytes.
class SeedSet {
public:
    void Add(const std::string& name, std::string bytes);
    struct Seed {
        std::string name;
        std::string bytes;
    };
    const std::vector<Seed>& Seeds() const { return m_Seeds; }

private:
    std::vector<Seed> m_Seeds;
};

// Feeds one input to the reader. Returns nothing: a crash, a sanitizer
// report, a fatal check or a leak is the finding.
using TargetFunction = void (*)(const std::uint8_t* data, std::size_t size);
// Writes the target's seeds with the program's own writers.
using SeedFunction = void (*)(SeedSet& seeds);

struct Target {
    const char* name;
    TargetFunction run;
    SeedFunction seeds;
};

// Every registered target, sorted by name; null when the name is unknown.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

struct Registration {
    Registration(const char* name, TargetFunction run, SeedFunction seeds);
};

// Once per process, before the first input: the program's start-up as far
// as the readers need it (application object, C numeric locale, headless
// message boxes, the scene root with its hooks and presets) in a private
// settings and temporary folder; a failed fatal check aborts the process.
void StartProgram();
// After every input: forgets the message boxes shown and deletes the scene
// root's assets nobody references any more.
void FinishInput();
// Number of message boxes shown since the input began.
std::size_t MessageCount();

// The bytes as a binary stream at its start; the caller closes it.
FILE* OpenBytes(const std::uint8_t* data, std::size_t size);
// The bytes as a file of the given name in a private folder; its path.
QString WriteInputFile(const std::uint8_t* data, std::size_t size, const QString& name);
// The bytes a writer puts on a stream.
std::string WrittenBytes(const std::function<void(FILE*)>& write);
// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const QString& path);
// A private folder for the seeds' own files, emptied once per process.
QString ScratchFolder();
// The files the avatars ship (Model/Avatar/Body/<avatar>/) whose names
// match the filter ("*.pan"), each as a seed under its file name.
void AddAvatarFileSeeds(SeedSet& seeds, const QString& filter);

// One byte holding the version, as the record targets take it first.
inline std::string VersionByte(std::uint32_t version)
{
    return std::string(1, static_cast<char>(version));
}

// The input of a record target: byte 0 is the garment-file version, the
// rest the record, handed to read(file, version) as a stream.
template <typename Read> void ReadRecord(const std::uint8_t* data, std::size_t size, Read read)
{
    const std::uint32_t version = size > 0 ? data[0] : 0;
    FILE* file = OpenBytes(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    read(file, version);
    std::fclose(file);
}

// The record as seeds of a record target, one per version.
void AddRecordSeeds(SeedSet& seeds, const std::string& name, const std::string& record,
    std::initializer_list<std::uint32_t> versions = {75, 64, 50});

// Takes values from the front of an input, for targets that read a few
// choices (a version, a kind) before the bytes they feed.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size)
        : m_Data(data)
        , m_Size(size)
    {
    }
    // 0 when nothing is left.
    std::uint8_t TakeByte();
    bool Empty() const { return m_Size == 0; }
    const std::uint8_t* Data() const { return m_Data; }
    std::size_t Size() const { return m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
};

} // namespace TandrelFuzz

#define TANDREL_FUZZ_TARGET(name, run, seeds)                                                                    \
    namespace {                                                                                                  \
    const ::TandrelFuzz::Registration s_Registration_##name(#name, run, seeds);                                 \
    }
