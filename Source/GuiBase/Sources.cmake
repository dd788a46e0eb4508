target_sources(TandrelSource PRIVATE
  GuiBase/InputState.cpp
  GuiBase/InputState.h
  GuiBase/MainFrameBase.cpp
  GuiBase/MainFrameBase.h
  GuiBase/TextureModes.cpp
  GuiBase/TextureModes.h
  GuiBase/View2DBase.h
  GuiBase/View3DBase.cpp
  GuiBase/View3DBase.h
  GuiBase/glShader.cpp
  GuiBase/glShader.h
)
