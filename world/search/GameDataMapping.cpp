#include "world/search/GameDataMapping.h"

#include <array>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/GameDataList.h"

IMPLEMENT_DYNAMIC(CGameDataMapping, CObject)

namespace {

// Stands for no node; never written.
MappingNode g_noNode;

// The open list. Every node enters it with its cost at that moment, which
// is never below the cost of the node being expanded and at most 251
// above it, so a ring of 256 first-in first-out buckets hands the nodes out
// exactly as a list kept sorted by cost, equal costs in arrival order, does.
class OpenList {
public:
    void Push(MappingNode* node, int cost)
    {
        Bucket& bucket = m_buckets[static_cast<size_t>(cost & kMask)];
        bucket.entries.push_back(node);
        ++m_size;
    }

    MappingNode* Pop()
    {
        while (m_size > 0) {
            Bucket& bucket = m_buckets[static_cast<size_t>(m_current & kMask)];
            if (bucket.read < bucket.entries.size()) {
                --m_size;
                return bucket.entries[bucket.read++];
            }
            bucket.entries.clear();
            bucket.read = 0;
            ++m_current;
        }
        return nullptr;
    }

    void Start(int cost) { m_current = cost; }

private:
    static constexpr int kMask = 255;
    struct Bucket {
        std::vector<MappingNode*> entries;
        size_t read = 0;
    };
    std::array<Bucket, kMask + 1> m_buckets;
    int m_current = 0;
    int m_size = 0;
};

} // namespace

CGameDataMapping::CGameDataMapping(int nodeCount, CGameData* source, CGameData* target, int limit)
    : m_count(nodeCount > 0 ? nodeCount : 0)
    , m_source(source)
    , m_target(target)
    , m_limit(limit)
{
}

CGameDataMapping::~CGameDataMapping() = default;

int CGameDataMapping::GetLimit() const
{
    return minmax(m_limit, 1, kMappingMaxLimit);
}

void CGameDataMapping::SetNodeCount(int count)
{
    m_count = count > 0 ? count : 0;
    m_nodes.clear();
}

bool CGameDataMapping::IsNoNode(const MappingNode* node)
{
    return !node || node == &g_noNode;
}

MappingNode* CGameDataMapping::GetNode(int index)
{
    if (index < 0 || index >= m_count || m_nodes.empty())
        return &g_noNode;
    return &m_nodes[static_cast<size_t>(index)];
}

MappingNode* CGameDataMapping::GetNodeOfObject(CGameData* object)
{
    if (!IsGameObjectValid(object))
        return &g_noNode;
    return GetNode(ObjectIndexToNode(GetObjectIndex(object)));
}

MappingNode* CGameDataMapping::GetObjectNode(CGameData* object)
{
    if (!IsGameObjectValid(object))
        return &g_noNode;
    MappingNodeList nodes;
    int first = -1;
    GetObjectNodes(nodes, first, object);
    return GetNode(first);
}

void CGameDataMapping::InitNodes(MappingNode* nodes, int count)
{
    for (int i = 0; i < count; ++i) {
        nodes[i].nodeIndex = i;
        nodes[i].objectIndex = NodeToObjectIndex(i);
    }
}

int CGameDataMapping::GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object)
{
    nodes.clear();
    MappingNode* node = GetNodeOfObject(object);
    firstNode = IsNoNode(node) ? -1 : node->nodeIndex;
    if (!IsNoNode(node))
        nodes.push_back(node);
    return static_cast<int>(nodes.size());
}

MappingNode* CGameDataMapping::PickLowest(const MappingNodeList& nodes)
{
    MappingNode* best = nullptr;
    for (MappingNode* node : nodes)
        if (!best || node->cost < best->cost)
            best = node;
    return best;
}

int CGameDataMapping::GetGridNeighbours(MappingNodeList& nodes, const MappingNode* node, int width)
{
    nodes.clear();
    if (IsNoNode(node) || width <= 0 || m_nodes.empty())
        return 0;
    MappingNode* array = m_nodes.data();
    const int i = node->nodeIndex;
    const int x = i % width;
    auto add = [&](int n) {
        if (array[n].step != kStepBlocked)
            nodes.push_back(&array[n]);
    };
    if (x + 1 < width)
        add(i + 1);
    if (i + width < m_count)
        add(i + width);
    if (x > 0)
        add(i - 1);
    if (i - width >= 0)
        add(i - width);
    return static_cast<int>(nodes.size());
}

void CGameDataMapping::MarkObject(CGameData* object, BYTE flag)
{
    MappingNodeList nodes;
    int first = -1;
    GetObjectNodes(nodes, first, object);
    MappingNode* head = GetNode(first);
    if (!IsNoNode(head)) {
        head->flags |= flag;
        if (head->step == kStepBlocked)
            head->step = 1;
    }
    for (MappingNode* node : nodes)
        if (node != head && node->step == kStepBlocked)
            node->step = kStepOpened;
}

MappingNode* CGameDataMapping::Prepare()
{
    if (m_nodes.empty() && m_count > 0)
        m_nodes.assign(static_cast<size_t>(m_count), MappingNode {});
    if (m_nodes.empty())
        return &g_noNode;
    InitNodes(m_nodes.data(), m_count);
    if (m_target) {
        MarkObject(m_source, kNodeGoal);
        MarkObject(m_target, kNodeStart);
        return GetObjectNode(m_target);
    }
    MappingNodeList nodes;
    int first = -1;
    GetObjectNodes(nodes, first, m_source);
    for (MappingNode* node : nodes)
        node->step = 0;
    return GetNode(first);
}

void CGameDataMapping::Search()
{
    MappingNode* start = Prepare();
    if (IsNoNode(start))
        return;
    start->cost = 0;
    OpenList open;
    open.Start(0);
    open.Push(start, 0);
    MappingNodeList neighbours;
    neighbours.reserve(8);
    while (MappingNode* q = open.Pop()) {
        GetNeighbours(neighbours, q);
        const int c = q->cost;
        for (MappingNode* r : neighbours) {
            if (r->flags & kNodeGoal)
                return;
            const int reached = c + r->step;
            if (reached < r->cost) {
                r->cost = static_cast<WORD>(reached);
                open.Push(r, reached);
            }
        }
    }
}

int CGameDataMapping::TracePath(MappingNodeList& path)
{
    path.clear();
    MappingNode* n = GetObjectNode(m_source);
    if (IsNoNode(n))
        return 0;
    std::vector<char> onPath(static_cast<size_t>(m_count), 0);
    path.push_back(n);
    onPath[static_cast<size_t>(n->nodeIndex)] = 1;
    MappingNodeList neighbours;
    while (!(n->flags & kNodeStart)) {
        GetNeighbours(neighbours, n);
        if (neighbours.empty())
            break;
        MappingNode* m = PickLowest(neighbours);
        if (!m || onPath[static_cast<size_t>(m->nodeIndex)])
            break;
        path.push_back(m);
        onPath[static_cast<size_t>(m->nodeIndex)] = 1;
        n = m;
    }
    return static_cast<int>(path.size());
}

int CGameDataMapping::CollectWithinLimit(MappingNodeList& nodes)
{
    nodes.clear();
    for (MappingNode& node : m_nodes)
        if (IsWithinLimit(node.cost))
            nodes.push_back(&node);
    return static_cast<int>(nodes.size());
}

int CGameDataMapping::AddNodeObjects(CGameDataList& list, const MappingNodeList& nodes)
{
    for (const MappingNode* node : nodes)
        if (CGameData* object = GetNodeObject(node->objectIndex))
            list.Add(object);
    return list.GetCount();
}

int CGameDataMapping::ResultWithinLimit(CGameDataList& list)
{
    MappingNodeList nodes;
    CollectWithinLimit(nodes);
    return AddNodeObjects(list, nodes);
}

int CGameDataMapping::ResultPath(CGameDataList& list)
{
    MappingNodeList path;
    TracePath(path);
    return AddNodeObjects(list, path);
}

int CGameDataMapping::SearchList(CGameDataList& list)
{
    list.RemoveAll();
    Search();
    return m_target ? ResultPath(list) : ResultWithinLimit(list);
}
