target_sources(TandrelSource PRIVATE
  Files/ObjLoader.h
  Files/StlLoader.h
)
