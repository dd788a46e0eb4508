target_sources(TandrelSource PRIVATE
  Common/ErrorReport.cpp
  Common/ErrorReport.h
  Common/TDGL.h
  Common/Vector.cpp
  Common/Vector.h
)
