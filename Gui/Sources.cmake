target_sources(TandrelGui PRIVATE
  ApplicationIdentity.cpp
  ApplicationIdentity.h
  Dialogs/DialogMessageBox.cpp
  Dialogs/DialogMessageBox.h
  Dialogs/ModalDialog.cpp
  Dialogs/ModalDialog.h
  Dialogs/TitleBar.cpp
  Dialogs/TitleBar.h
  GuiResources.cpp
  GuiResources.h
)
