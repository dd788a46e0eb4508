target_sources(TandrelSource PRIVATE
)
