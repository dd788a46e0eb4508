target_sources(TandrelSource PRIVATE
  GuiBase/TextureModes.cpp
  GuiBase/TextureModes.h
  GuiBase/glShader.cpp
  GuiBase/glShader.h
)
