target_sources(TandrelSource PRIVATE
  Avatar/Avatar.cpp
  Avatar/Avatar.h
  Avatar/AvatarMotion.cpp
  Avatar/AvatarSkins.cpp
  Avatar/Body.cpp
  Avatar/Body.h
  Avatar/BodySegment.h
  Avatar/Measurement.cpp
  Avatar/Measurement.h
  Avatar/PoseFile.cpp
  Avatar/PoseFile.h
  Avatar/SkinController.cpp
  Avatar/SkinController.h
  Avatar/SkinControllerAccessory.cpp
)
