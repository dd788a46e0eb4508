// The options of a rendering by the outside renderer, in their least form:
// the renderer program, the output image, the film size, the samples, the
// prepared scene set-up (avatar and surroundings) and three options, read
// from and stored in the settings area "OctaneRender". The main window
// creates one on the first "Render with Octane" and keeps it; it is shown
// modeless, and while it is open the 3D view shows the output frame.
// "Render" checks the two paths, stores the settings, picks the prepared
// files and hands over to TandrelKeldar::RenderWithOctane. The direction,
// aspect and resolution choices come with the option dialogs' own work.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TandrelKeldar;

namespace Tandrel {
class TitleBar;
}

class DialogOctane : public QDialog {
    Q_OBJECT

public:
    // The settings area and its keys.
    static constexpr const char* kSettingsArea = "OctaneRender";
    static constexpr const char* kProgramKey = "CurrentOctaneExeFilePath";
    static constexpr const char* kOutputKey = "CurrentOctaneOutFilePath";

    // The three prepared file names of an avatar and a scene choice: the
    // scene file, the mesh handed to the renderer and the backdrop model
    // (empty for none).
    struct SceneFiles {
        QString scene;
        QString mesh;
        QString backdrop;
    };
    static SceneFiles PreparedFiles(int avatarChoice, int sceneChoice);

    // Reads the settings and switches the render frame on.
    explicit DialogOctane(TandrelKeldar* mainWindow);
    ~DialogOctane() override;

    // Sets the three file names from the two choices.
    void SelectSceneFiles();
    const QString& GetSceneFileName() const { return m_SceneFileName; }
    const QString& GetSceneObjFileName() const { return m_SceneObjFileName; }
    const QString& GetBackgroundObjFileName() const { return m_BackgroundObjFileName; }
    // The film size behind the two size fields (pixels).
    std::uint32_t GetImageWidth() const { return m_ImageWidth; }
    std::uint32_t GetImageHeight() const { return m_ImageHeight; }

    QLineEdit* exePathEdit = nullptr;
    QPushButton* exeButton = nullptr;
    QLineEdit* oupPutPathEdit = nullptr;
    QPushButton* oupPutButton = nullptr;
    QLineEdit* WidthLineEdit = nullptr;
    QLineEdit* HeightLineEdit = nullptr;
    QLineEdit* SampleLineEdit = nullptr;
    QComboBox* AvatarMetarialCombo = nullptr;
    QComboBox* SceneCombo = nullptr;
    QCheckBox* SpecularcheckBox = nullptr;
    QCheckBox* CheckBumpMap = nullptr;
    QCheckBox* exitCheckBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    // The render frame off (no redraw).
    void OnOctanePlugInMode();
    // Checks the renderer (an existing executable file) and the output
    // path, each failure with its message; when both pass, stores the
    // settings and picks the files; then hands over with the result.
    void OnStartRendering();
    // The typed film size, cut to whole pixels, frames the 3D view.
    void OnDirectInputWidthHeight();
    // The file choosers of the two "..." buttons.
    void OnOpenFile();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Return and Enter only finish an edit; every other key is consumed, so
    // Escape does not close the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void ReadSettings();
    void SaveSettings();
    void ApplyFrameSize();

    TandrelKeldar* m_MainWindow = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    std::uint32_t m_ImageWidth = 0;
    std::uint32_t m_ImageHeight = 0;
    QString m_SceneFileName;
    QString m_SceneObjFileName;
    QString m_BackgroundObjFileName;
};
