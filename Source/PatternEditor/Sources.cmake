target_sources(TandrelSource PRIVATE
  PatternEditor/Pin.cpp
  PatternEditor/Pin.h
  PatternEditor/PinList.cpp
  PatternEditor/PinList.h
  PatternEditor/Point.cpp
  PatternEditor/Point.h
  PatternEditor/PointList.cpp
  PatternEditor/PointList.h
  PatternEditor/RecordIO.cpp
  PatternEditor/RecordIO.h
  PatternEditor/TextRecordReader.cpp
  PatternEditor/TextRecordReader.h
)
