target_sources(TandrelSource PRIVATE
  Avatar/SkinController.h
)
