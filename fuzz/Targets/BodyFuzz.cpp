// The body record (Body::Read: name, landmarks, joints, measurements), as
// the avatar size file holds it per preset: the input is the record,
// read into a body of its own. Seeds: the program's Body::Write of a
// default body and of one with a name.
#include "FuzzTarget.h"

#include "Avatar/Body.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    FILE* file = TandrelFuzz::OpenBytes(data, size);
    Tandrel::Body body;
    body.Read(file);
    std::fclose(file);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Tandrel::Body body;
    seeds.Add("default.body", TandrelFuzz::WrittenBytes([&](FILE* file) { body.Write(file); }));
    body.m_Name = QStringLiteral("Preset 1");
    const vec3 points[] = {{0.0f, 900.0f, 0.0f}, {0.0f, 1100.0f, 10.0f}};
    body.SetPoints(2, points);
    seeds.Add("named.body", TandrelFuzz::WrittenBytes([&](FILE* file) { body.Write(file); }));
}

} // namespace

TANDREL_FUZZ_TARGET(body, Run, Seeds)
