target_sources(TandrelSource PRIVATE
  Files/AmxArrangementRecord.h
  Files/ObjLoader.h
  Files/StlLoader.h
)
