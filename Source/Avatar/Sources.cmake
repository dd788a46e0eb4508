target_sources(TandrelSource PRIVATE
  Avatar/AnimationController.cpp
  Avatar/AnimationController.h
  Avatar/Avatar.cpp
  Avatar/Avatar.h
  Avatar/PoseFile.cpp
  Avatar/PoseFile.h
  Avatar/SkinController.h
)
