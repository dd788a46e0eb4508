target_sources(TandrelSource PRIVATE
  Avatar/AnimationController.cpp
  Avatar/AnimationController.h
  Avatar/Avatar.cpp
  Avatar/Avatar.h
  Avatar/AvatarPacx.cpp
  Avatar/SkinController.h
)
