target_sources(TandrelGui PRIVATE
  ApplicationIdentity.cpp
  ApplicationIdentity.h
)
