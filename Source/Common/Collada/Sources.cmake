target_sources(TandrelSource PRIVATE
  Common/Collada/ColladaAnimation.cpp
  Common/Collada/ColladaDom.cpp
  Common/Collada/ColladaDom.h
  Common/Collada/ColladaGeometry.cpp
  Common/Collada/ColladaLoader.cpp
  Common/Collada/ColladaLoader.h
  Common/Collada/ColladaMaterial.cpp
  Common/Collada/ColladaPictureReferences.cpp
  Common/Collada/ColladaPictureReferences.h
  Common/Collada/ColladaSceneGraph.cpp
  Common/Collada/ColladaSkin.cpp
  Common/Collada/DomSourceReader.cpp
  Common/Collada/DomSourceReader.h
  Common/Collada/IntDaeSource.cpp
  Common/Collada/IntDaeSource.h
)
