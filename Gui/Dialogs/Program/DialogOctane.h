// The options of a rendering by the outside renderer: the renderer
// program, the output image, the film's orientation, aspect and resolution
// (or a width and height typed directly), the samples, the prepared scene
// set-up (avatar and surroundings) and three options, read from and stored
// in the settings area "OctaneRender". The main window creates one on the
// first "Render with Octane" and keeps it; it is shown modeless, and while
// it is open the 3D view shows the output frame at the film's aspect.
// "Render" checks the renderer, the output path and the numbers, stores the
// settings, picks the prepared files and hands over to
// TandrelKeldar::RenderWithOctane.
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

    // The landscape film size (pixels) of an aspect and a resolution
    // choice; an index past the table takes its last row, a resolution
    // past "Middle" is "High".
    struct FilmSize {
        std::uint32_t width;
        std::uint32_t height;
    };
    static FilmSize TableFilmSize(int aspect, int resolution);

    // A film side or a sample count: decimal digits of a number above 0.
    static bool IsPositiveWholeNumber(const QString& text);

    // Reads the settings, takes the film size from the table and switches
    // the render frame on.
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
    bool IsHorizontal() const { return m_IsHorizontal; }

    QLineEdit* exePathEdit = nullptr;
    QPushButton* exeButton = nullptr;
    QLineEdit* oupPutPathEdit = nullptr;
    QPushButton* oupPutButton = nullptr;
    QComboBox* ImageDirectionCombo = nullptr;
    QComboBox* ImageAspectCombo = nullptr;
    QComboBox* ImageResolutionCombo = nullptr;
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
    // Checks the renderer (an existing executable file), the output path
    // and the width, height and samples (positive whole numbers), each
    // failure with its message; when all pass, stores the settings and
    // picks the files; then hands over with the result.
    void OnStartRendering();
    // The direction combo: the film turned to landscape or portrait.
    void OnChangeAspect(int index);
    // The aspect and resolution combos: the film size from the table.
    void OnChangeDisplayRatio(int index);
    void OnChangeQuality(int index);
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
    // Swaps width and height where the orientation asks, then frames the
    // 3D view.
    void ApplyImageDirection();
    void UpdateResolution(int aspect, int resolution);
    void ShowImageSize();
    void ApplyFrameSize();

    TandrelKeldar* m_MainWindow = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    std::uint32_t m_ImageWidth = 0;
    std::uint32_t m_ImageHeight = 0;
    bool m_IsHorizontal = true;
    QString m_SceneFileName;
    QString m_SceneObjFileName;
    QString m_BackgroundObjFileName;
};
