#include "Simulation/Solver/VertexOrder.h"

#include <algorithm>

namespace Tandrel {

namespace {

// Searches for a start vertex this many times at most; each search moves
// to a vertex of the farthest level.
constexpr int PeripheralSearches = 4;

struct Graph {
    std::vector<uint32_t> start;
    std::vector<uint32_t> neighbours;

    uint32_t Degree(uint32_t v) const { return start[v + 1] - start[v]; }
};

void BuildGraph(uint32_t vertexCount, const uint32_t* ends, uint32_t edgeCount, Graph& graph)
{
    graph.start.assign(vertexCount + 1, 0);
    for (uint32_t e = 0; e < edgeCount; ++e) {
        const uint32_t a = ends[2 * e], b = ends[2 * e + 1];
        if (a == b || a >= vertexCount || b >= vertexCount)
            continue;
        ++graph.start[a + 1];
        ++graph.start[b + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        graph.start[v + 1] += graph.start[v];
    graph.neighbours.assign(graph.start[vertexCount], 0);
    std::vector<uint32_t> fill(graph.start.begin(), graph.start.end() - 1);
    for (uint32_t e = 0; e < edgeCount; ++e) {
        const uint32_t a = ends[2 * e], b = ends[2 * e + 1];
        if (a == b || a >= vertexCount || b >= vertexCount)
            continue;
        graph.neighbours[fill[a]++] = b;
        graph.neighbours[fill[b]++] = a;
    }
    // Sorted and without repeats, so every walk is the same.
    std::vector<uint32_t> start(graph.start);
    uint32_t kept = 0;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        auto first = graph.neighbours.begin() + start[v];
        auto last = graph.neighbours.begin() + start[v + 1];
        std::sort(first, last);
        const auto unique = std::unique(first, last);
        graph.start[v] = kept;
        for (auto it = first; it != unique; ++it)
            graph.neighbours[kept++] = *it;
    }
    graph.start[vertexCount] = kept;
    graph.neighbours.resize(kept);
}

// Breadth-first levels from root over the unplaced vertices: visit holds
// the vertices level by level, lastLevel the start of the farthest level;
// returns the number of levels. Visited vertices get the stamp in mark.
uint32_t VisitLevels(const Graph& graph, uint32_t root, uint32_t stamp, std::vector<uint32_t>& mark,
    const std::vector<uint8_t>& placed, std::vector<uint32_t>& visit, size_t& lastLevel)
{
    visit.clear();
    visit.push_back(root);
    mark[root] = stamp;
    size_t levelStart = 0;
    uint32_t levels = 0;
    while (levelStart < visit.size()) {
        lastLevel = levelStart;
        ++levels;
        const size_t levelEnd = visit.size();
        for (size_t k = levelStart; k < levelEnd; ++k) {
            const uint32_t v = visit[k];
            for (uint32_t j = graph.start[v]; j < graph.start[v + 1]; ++j) {
                const uint32_t w = graph.neighbours[j];
                if (placed[w] || mark[w] == stamp)
                    continue;
                mark[w] = stamp;
                visit.push_back(w);
            }
        }
        levelStart = levelEnd;
    }
    return levels;
}

} // namespace

void CuthillMcKeeOrder(uint32_t vertexCount, const uint32_t* ends, uint32_t edgeCount, std::vector<uint32_t>& order)
{
    Graph graph;
    BuildGraph(vertexCount, ends, edgeCount, graph);
    order.clear();
    order.reserve(vertexCount);
    std::vector<uint8_t> placed(vertexCount, 0);
    std::vector<uint32_t> mark(vertexCount, UINT32_MAX);
    std::vector<uint32_t> visit;
    std::vector<uint32_t> candidates;
    uint32_t stamp = 0;
    for (uint32_t first = 0; first < vertexCount; ++first) {
        if (placed[first])
            continue;
        // A start of low degree in the farthest level, moved on while
        // that makes the part deeper.
        uint32_t root = first;
        uint32_t depth = 0;
        for (int search = 0; search < PeripheralSearches; ++search) {
            size_t lastLevel = 0;
            const uint32_t levels = VisitLevels(graph, root, stamp++, mark, placed, visit, lastLevel);
            if (search > 0 && levels <= depth)
                break;
            depth = levels;
            uint32_t best = visit[lastLevel];
            for (size_t k = lastLevel; k < visit.size(); ++k) {
                const uint32_t v = visit[k];
                if (graph.Degree(v) < graph.Degree(best) || (graph.Degree(v) == graph.Degree(best) && v < best))
                    best = v;
            }
            root = best;
        }
        // Cuthill-McKee from the root: each vertex's unplaced neighbours in
        // order of degree.
        const size_t begin = order.size();
        order.push_back(root);
        placed[root] = 1;
        for (size_t k = begin; k < order.size(); ++k) {
            const uint32_t v = order[k];
            candidates.clear();
            for (uint32_t j = graph.start[v]; j < graph.start[v + 1]; ++j) {
                const uint32_t w = graph.neighbours[j];
                if (!placed[w]) {
                    placed[w] = 1;
                    candidates.push_back(w);
                }
            }
            std::sort(candidates.begin(), candidates.end(), [&graph](uint32_t a, uint32_t b) {
                return graph.Degree(a) != graph.Degree(b) ? graph.Degree(a) < graph.Degree(b) : a < b;
            });
            order.insert(order.end(), candidates.begin(), candidates.end());
        }
    }
    std::reverse(order.begin(), order.end());
}

} // namespace Tandrel
