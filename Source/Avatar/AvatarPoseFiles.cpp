// The avatar's pose file (".pos") and motion file (".mtn").
#include "Avatar/Avatar.h"

#include "Avatar/MotionStart.h"
#include "Avatar/PoseFile.h"
#include "Common/AtomicSave.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Compression.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/JointNameMap.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace Tandrel {

namespace {

// ReadMotionFile spells this text out again in its scan format, so both must change together. A
// version 2 file begins "Tandrel Motion File Format 2|^^|".
constexpr const char* kMotionHeader = "Tandrel Motion File Format ";
constexpr int kMotionVersion = 2;
// Header versions a reader can tell from damage.
constexpr int kLargestMotionVersion = 1000;

QString Translated(const char* text)
{
    return QCoreApplication::translate("Avatar", text);
}

// A node whose parent is not a Transformer3D gets parent id 0. The matrix is passed in by the
// caller and stored as it is.
PoseRecord RecordOf(Transformer3D* node, const mat4& local)
{
    const auto* parent = dynamic_cast<const Transformer3D*>(node->GetParent());
    return {parent ? parent->GetId() : 0, node->GetId(), node->GetName(), local};
}

} // namespace

// Writes each unskipped avatar node twice, as it stands now and as it is in the rest skeleton, so
// that a reader can work out the difference. Without a skin root or a rest skeleton nothing is
// written and the result is still true.
bool Avatar::SavePoseFile(const QString& path)
{
    if (!m_SkinRoot || !m_RestSkeleton)
        return true;
    std::vector<Transformer3D*> current;
    std::vector<Transformer3D*> base;
    m_SkinRoot->CollectUnskippedNodes(current);
    m_RestSkeleton->CollectUnskippedNodes(base);
    std::vector<PoseRecord> currentRecords;
    std::vector<PoseRecord> baseRecords;
    for (size_t i = 0; i < current.size(); ++i) {
        currentRecords.push_back(RecordOf(current[i], current[i]->GetLocalMatrix()));
        // Nodes pair by position, and ApplyStoredPose reads both lists with one index, so they
        // must be equally long. With 50 current and 48 rest nodes, the last two use their current
        // record as base, which gives them no translation difference.
        if (i < base.size())
            baseRecords.push_back(RecordOf(base[i], base[i]->GetLocalMatrix()));
        else
            baseRecords.push_back(currentRecords.back());
    }
    const QByteArray text = PoseFile::Write(baseRecords, currentRecords, m_ModelRootIds, m_RootJointIds);
    const bool saved = SaveAtomically(path, true, [&text](FILE* file) {
        // A short write makes the callback return false, and the file record is then left as it
        // was.
        return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), file)
            == static_cast<size_t>(text.size());
    });
    if (saved)
        g_Library.GetFileRecord(SceneFilePose).SetFile(path);
    return saved;
}

bool Avatar::SavePoseFileSaying(const QString& path)
{
    if (SavePoseFile(path))
        return true;
    ShowMessage(WriteFailureText(Translated("Failed to save the Pose file"), path));
    return false;
}

// Null is not a sign of failure: it is also the result when the pose was applied directly. An
// unopened file gives no message, while a wrong version and damage each give their own.
ArticulatedBodyAnimation* Avatar::LoadPoseFile(const QString& path, bool asAnimation, int mode)
{
    if (!m_SkinRoot)
        return nullptr;
    PoseFile pose;
    switch (PoseFile::ReadFile(path, pose)) {
    case PoseFile::ReadOk:
        break;
    case PoseFile::ReadUnopened:
        return nullptr;
    case PoseFile::ReadInvalidVersion:
        ShowMessage(Translated("Failed to load the Pose file because this file is an invalid version."));
        return nullptr;
    default:
        ShowMessage(Translated("Failed to load the Pose file because this file is damaged."));
        return nullptr;
    }
    return ApplyPoseFile(pose, path, asAnimation, mode);
}

// Pose files before version 14 are matched by joint name and their matrices taken as stored,
// whatever the mode; later ones go through the stored tree. With asAnimation the avatar keeps its
// pose and the caller receives an animation lasting PoseTransitionTime. The path is recorded in
// both cases.
ArticulatedBodyAnimation* Avatar::ApplyPoseFile(const PoseFile& pose, const QString& path, bool asAnimation, int mode)
{
    if (!m_SkinRoot)
        return nullptr;
    JointNameMap joints;
    CollectTransformersByName(m_SkinRoot, joints);
    std::vector<Transformer3D*> nodes;
    std::vector<mat4> matrices;
    if (pose.version < 14) {
        for (const PoseRecord& record : pose.current) {
            const auto found = joints.find(record.name);
            // A stored joint that the avatar lacks is passed over, and the others still apply.
            if (found == joints.end() || !found->second)
                continue;
            if (asAnimation) {
                nodes.push_back(found->second);
                matrices.push_back(record.local);
            } else {
                found->second->SetLocalMatrix(record.local);
            }
        }
    } else {
        ApplyStoredPose(pose, mode, asAnimation, nodes, matrices);
    }

    g_Library.GetFileRecord(SceneFilePose).SetFile(path);
    if (asAnimation)
        return new ArticulatedBodyAnimation(nodes, matrices, PoseTransitionTime);
    // Joint matrices were changed directly above, so the skins are updated first and the pan
    // attachments after them.
    UpdateSkins(true);
    g_Library.UpdatePanAttachments();
    return nullptr;
}

// Rebuilds the stored nodes as a temporary tree and lays it over the avatar with ApplyPoseTree.
// Mode 1 carries over only the change from the file's base pose, composed on this avatar's rest
// skeleton; any other mode uses the stored matrices as they are. For example, a root joint stored
// at height 95 over a base of 90 gives 5, and on a rest height of 100 it ends at 105.
void Avatar::ApplyStoredPose(
    const PoseFile& pose, int mode, bool asAnimation, std::vector<Transformer3D*>& nodes, std::vector<mat4>& matrices)
{
    // The stored tree, rebuilt from the parent links; a parent id names the
    // first node that carries it.
    std::unordered_map<int, Transformer3D*> byId;
    Transformer3D* root = nullptr;
    for (size_t i = 0; i < pose.current.size(); ++i) {
        const PoseRecord& current = pose.current[i];
        const PoseRecord& base = pose.base[i];
        mat4 local = current.local;
        if (mode == 1) {
            const mat3 rotation = MakeRotationBetween(base.local, current.local);
            local = mat4::FromMat3(mat3::Identity());
            for (int column = 0; column < 3; ++column) {
                // The mat3 is read column by column: row 2 of column 1 comes from element 5.
                for (int row = 0; row < 3; ++row)
                    local(row, column) = rotation[3 * column + row];
            }
            const vec3 translation = current.local.GetTranslation() - base.local.GetTranslation();
            local[12] = translation.x;
            local[13] = translation.y;
            local[14] = translation.z;
        }
        auto* node = new Transformer3D(base.name);
        // CopyJointPoses compares this id with m_RootJointIds to find where translations stop.
        node->SetSourceId(current.id);
        node->SetLocalMatrix(local);
        // The first record becomes the root whatever its parent id says.
        if (!root) {
            root = node;
            byId.emplace(current.id, node);
            continue;
        }
        const auto parent = byId.find(current.parentId);
        // Parents must come before their children in the file. A record whose parent id is not
        // known yet is dropped, and its own id is not entered, so records that depend on it are
        // dropped too.
        if (parent == byId.end()) {
            delete node;
            continue;
        }
        parent->second->AddChild(node);
        node->UpdateAll();
        node->UpdateWorldMatrix();
        byId.emplace(current.id, node);
    }
    // A pose without records leaves the avatar unchanged.
    if (!root)
        return;
    // Must run before ApplyPoseTree, because until then the tree holds differences and not poses.
    if (mode == 1)
        CopyJointPoses(m_RestSkeleton, root, m_RootJointIds, false);
    bool mismatch = false;
    ApplyPoseTree(m_SkinRoot, root, nodes, matrices, asAnimation, mismatch);
    // The collected lists hold avatar nodes and matrix copies, so nothing in them refers to this
    // tree.
    DeleteTransformerChildren(root);
    if (mismatch)
        ShowMessage(Translated("Joint hierarchy does not match!"));
}

// The header and the motions go into one compressed stream; the callback reports failure if either
// write fails.
void Avatar::SaveMotionFile(const QString& path)
{
    if (!m_SkinRoot)
        return;
    WriteCompressed(path, true, [](FILE* text) {
        // Formatted output takes its decimal point from the locale, so ReadMotionFile opens the
        // same scope before it scans.
        const CNumericLocaleScope cNumbers;
        return std::fprintf(text, "%s%d|^^|", kMotionHeader, kMotionVersion) > 0
            && g_Library.GetMotion().WriteText(text);
    });
}

namespace {

// The motion file's header and motions into the controller (which keeps
// what it had unless the whole file reads); false for a file that opens
// and is damaged. opened tells whether it opened.
bool ReadMotionFile(const QString& path, JointNameMap& joints, AnimationController& motion, bool& opened)
{
    // The temporary name is prepared for a packed file; the unpacked flag later decides whether
    // there is a file to remove.
    QString tempPath;
    MakeTempFileName(path, tempPath);
    bool unpacked = false;
    FILE* file = OpenPossiblyGzippedFile(path, tempPath, unpacked, true);
    opened = file != nullptr;
    if (!file)
        return false;
    const CNumericLocaleScope cNumbers;
    int version = 0;
    char end[5] = {};
    // The version must lie between 1 and 1000; anything else counts as damage, and the motions are
    // not read.
    bool read = std::fscanf(file, "Tandrel Motion File Format %d", &version) == 1 && version >= 1
        && version <= kLargestMotionVersion;
    // Version 1 ends its header with a line break. The scan skips carriage returns and yields 0
    // even when there are none, so both "\n" and "\r\n" pass, while the end of the file gives a
    // negative result and fails.
    if (read && version == 1)
        read = std::fscanf(file, "%*[\r]") >= 0 && std::fgetc(file) == '\n';
    else if (read)
        read = std::fread(end, 1, 4, file) == 4 && std::memcmp(end, "|^^|", 4) == 0;
    read = read && motion.ReadText(file, version, joints);
    // Closed before the removal below, since Windows does not delete a file that is open in this
    // way.
    std::fclose(file);
    if (unpacked)
        QFile::remove(tempPath);
    return read;
}

QString MotionDamagedText()
{
    return Translated("Failed to load the Motion file because this file is damaged.");
}

} // namespace

// Reads straight into the library's controller with the avatar's joints, then finishes as the BVH
// import does. A file that cannot be opened returns false without a message.
bool Avatar::LoadMotionFile(const QString& path, bool blend)
{
    if (!m_SkinRoot)
        return false;
    JointNameMap joints;
    CollectTransformersByName(m_SkinRoot, joints);
    bool opened = false;
    if (!ReadMotionFile(path, joints, g_Library.GetMotion(), opened)) {
        if (opened)
            ShowMessage(MotionDamagedText());
        return false;
    }
    FinishMotionLoad(*this, path, blend);
    return true;
}

// Tries the file on a scratch controller with no joints, so neither the avatar nor its motion
// changes. An empty result also covers a file that could not be opened.
QString Avatar::CheckMotionFile(const QString& path)
{
    AnimationController scratch;
    JointNameMap none;
    bool opened = false;
    const bool read = ReadMotionFile(path, none, scratch, opened);
    // The trial motions are deleted explicitly before the controller goes out of scope.
    scratch.DeleteAllInstances();
    return opened && !read ? MotionDamagedText() : QString();
}

} // namespace Tandrel
