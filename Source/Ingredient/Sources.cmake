target_sources(TandrelSource PRIVATE
  Ingredient/SuperVector.h
)
