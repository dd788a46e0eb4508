// The headless drape's scene and its files: the program's avatar loaded from
// its avatar file, the sample skirt draped on the avatar's lower-body board,
// its front textured and a print on its back, the drape recorded while the
// avatar plays a BVH motion, and then every file the program writes of such
// a scene (an OBJ sequence, the Maya, ".pc2" and ".mdd" caches, the
// animation file, the patterns as DXF-AAMA and PacX, the garment file, the
// garment package and the project) written, the scene cleared and each file opened again and
// compared with what was saved. It stands in for the main window towards the savers and
// loaders (a 2D view showing the skirt's editor, the drape's 3D view) and
// records the message boxes they show. One at a time; it owns the drape,
// whose cloth and garment leave the scene root with it.
#pragma once

#include "Cloth/SampleDrape.h"
#include "Common/HeadlessMessageBackend.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Tandrel {

class DeformableBodyAnimation;
class MessageBoxBackend;
struct SceneState;

class DrapeSceneFiles : public MainFrameBase {
public:
    // The board the skirt is laid on, and how far below its top edge the
    // skirt's waist sits (mm; the avatars' lower-body boards reach this far
    // above the waist).
    static constexpr const char* kSkirtBoard = "Lower Body";
    static constexpr float kWaistBelowBoardTop = 40.0f;

    struct Settings {
        // Paths relative to the program's folder, or absolute.
        QString avatarFile = QStringLiteral("Model/Avatar/AVT/woman_west_V0_2_2.avt");
        QString motionFile = QStringLiteral("Model/Avatar/Motion/woman_west_sway.bvh");
        float particleDistance = SampleGarment::DefaultParticleDistance;
        int maxDrapeTicks = SampleDrape::DefaultMaxTicks;
        // The recording ends with the motion or after this many ticks.
        int maxRecordTicks = 400;
    };

    // One written file and what reopening it gave.
    struct FileCheck {
        QString path;
        // What was compared, for the report ("patterns, cloth, ...").
        QString aspects;
        QStringList differences;
        // "NAME: identical (ASPECTS)" or "NAME: DIFFERENCES".
        QString Line() const;
    };

    using Output = std::function<void(const QString&)>;

    DrapeSceneFiles(const Settings& settings, Output print);
    DrapeSceneFiles(const DrapeSceneFiles&) = delete;
    DrapeSceneFiles& operator=(const DrapeSceneFiles&) = delete;
    ~DrapeSceneFiles() override;

    // Each step prints what it did and returns false, printed, when it
    // could not be done; the steps run in this order.
    bool LoadAvatar();
    bool DrapeSkirt();
    bool RecordMotion();
    // The scene as a project, written as the program writes one.
    bool WriteProject(const QString& path);
    // Writes every file beside stem (a path without suffix: stem_0000001.obj
    // ..., stem.mc, stem.pc2, stem.mdd, stem.anm, stem.dxf, stem.pacx,
    // stem.pac, stem.zpac, stem.ZPrj), then reopens each and compares; the
    // scene ends as the project left it.
    std::vector<FileCheck> WriteAndReopen(const QString& stem);

    View3DBase* GetView3D() override;
    View2DBase* GetView2D() override { return &m_View2D; }

    SampleDrape& GetDrape() { return *m_Drape; }
    // The frames of the recording (one position list per frame).
    const std::vector<std::vector<vec3>>& GetRecordedFrames() const { return m_Frames; }

private:
    // The front panel's texture and the back panel's print, before the drape.
    bool DressSkirt();
    DeformableBodyAnimation* Recording() const;
    void CheckObjSequence(const QString& stem, std::vector<FileCheck>& checks);
    void CheckCaches(const QString& stem, std::vector<FileCheck>& checks);
    // The recorded cloth in the animation file, read by the program's
    // animation reader into a controller of its own.
    void CheckAnimation(const QString& path, std::vector<FileCheck>& checks);
    // The patterns written as DXF-AAMA (or PacX) and read into an editor
    // of their own.
    void CheckExchange(const QString& path, bool pacx, std::vector<FileCheck>& checks);
    void CheckGarment(const QString& path, bool package, const SceneState& saved, std::vector<FileCheck>& checks);
    void CheckProject(const QString& path, const SceneState& saved, std::vector<FileCheck>& checks);
    // The message boxes shown since the last call, as differences.
    void TakeMessages(QStringList& differences);
    // The garment and the avatar's motion leave the scene; with wholeScene
    // the avatar and its file records too.
    void ClearScene(bool wholeScene);

    Settings m_Settings;
    Output m_Print;
    HeadlessMessageBackend m_Messages;
    MessageBoxBackend* m_PreviousMessages = nullptr;
    std::unique_ptr<SampleDrape> m_Drape;
    View2DBase m_View2D;
    std::vector<std::vector<vec3>> m_Frames;
    std::vector<float> m_FrameTimes;
};

} // namespace Tandrel
