target_sources(TandrelSource PRIVATE
  Common/ErrorReport.cpp
  Common/ErrorReport.h
  Common/GeometricTests.cpp
  Common/GeometricTests.h
  Common/TDGL.h
  Common/Vector.cpp
  Common/Vector.h
)
