target_sources(TandrelSource PRIVATE
  GuiBase/CPBuffer.cpp
  GuiBase/CPBuffer.h
  GuiBase/FramebufferObject.cpp
  GuiBase/FramebufferObject.h
  GuiBase/MainFrameBase.h
  GuiBase/Text.cpp
  GuiBase/Text.h
  GuiBase/TextureModes.cpp
  GuiBase/TextureModes.h
  GuiBase/View2DBase.h
  GuiBase/View3DBase.cpp
  GuiBase/View3DBase.h
  GuiBase/glShader.cpp
  GuiBase/glShader.h
)
