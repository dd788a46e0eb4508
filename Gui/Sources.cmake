target_sources(TandrelGui PRIVATE
  ApplicationIdentity.cpp
  ApplicationIdentity.h
  Form/FormResources.cpp
  Form/FormResources.h
  Form/TandrelKeldarClass.cpp
  Form/TandrelKeldarClass.h
  Form/TandrelKeldarClassActions.cpp
  Form/TandrelKeldarClassMenus.cpp
)
