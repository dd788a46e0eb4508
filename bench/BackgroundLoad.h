// A load of other programs on the machine for the length of a run: child
// processes that each keep one core busy with arithmetic, as builds and
// other simulations do, until the object goes. The children end with it,
// and with this process should it die first.
#pragma once

#include <sys/types.h>

#include <vector>

namespace TandrelBench {

class BackgroundLoad {
public:
    // Starts `processes` busy children (none for 0 or less).
    explicit BackgroundLoad(int processes);
    ~BackgroundLoad();
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    int Count() const { return static_cast<int>(m_Children.size()); }

private:
    std::vector<pid_t> m_Children;
};

} // namespace TandrelBench
