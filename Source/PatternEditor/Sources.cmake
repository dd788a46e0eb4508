target_sources(TandrelSource PRIVATE
  PatternEditor/Pattern.h
)
