// The collider phase of the cloth step (contacts, attachments, stick and
// slide) and the response to the continuous self-collision hits.
#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tandrel {

namespace {

// Passed to both swept box updates, so vertex boxes and triangle boxes are widened by the same
// amount.
constexpr float ColliderBoxMargin = 0.3f;
// The advance of a vertex with no triangle contact; any collider vertex
// contact beats it.
constexpr float NoAdvance = -1e7f;

// Tests a bit, not equality: each kind whose value contains the ConstraintStuck bit passes, not
// just ConstraintStuck itself. Code that needs stuck vertices alone compares the kind directly.
bool IsStuckOrPinned(int32_t kind)
{
    return (kind & DeforZelm::ConstraintStuck) != 0;
}

// Sliding or stuck: held by a contact that a self-collision may undo.
bool IsHeldByContact(int32_t kind)
{
    return kind != DeforZelm::ConstraintFree && kind != DeforZelm::ConstraintPinned;
}

// How a contact vertex of the collider response was moved.
constexpr uint8_t NotMoved = 0;
constexpr uint8_t Moved = 1;
// To a cloth triangle's contact with a collider vertex: its plane normal
// reads the triangle's corners.
constexpr uint8_t MovedToTriangleContact = 2;

// Times of impact are fractions of the step, 0 at the previous position and 1 at the current one.
// A time above 1 therefore means that nothing was hit during this step.
bool HasHit(float time)
{
    return time <= 1.0f;
}

// The components come out in the order tangent, normal, bitangent, so y holds the part along the
// normal. Offsets and normals stored for a collider vertex share this order.
vec3 InFrame(const vec3& d, const vec3& tangent, const vec3& normal, const vec3& bitangent)
{
    return vec3(d.Dot(tangent), d.Dot(normal), d.Dot(bitangent));
}

// The unit normal of the triangle x, turned to the side of the collider's
// normal.
vec3 OrientedNormal(const vec3 (&x)[3], const vec3& colliderNormal)
{
    vec3 n = (x[1] - x[0]).Cross(x[2] - x[0]);
    n.Normalize();
    // A dot product of exactly zero keeps the side given by the corner order. With n = (0, 1, 0)
    // and a collider normal of (0, -1, 0) the dot is -1 and (0, -1, 0) is returned.
    return n.Dot(colliderNormal) < 0.0f ? -n : n;
}

} // namespace

// Clears the pointer alone. The element index, the follow flag and the constraint kind keep their
// values, so callers that free a vertex set its kind as well.
void DeforZelm::DetachFromCollider(uint32_t vertex)
{
    m_Vertices[vertex].m_AttachedCollider = nullptr;
}

// Moves each corner in a straight line from its previous to its current position. At t = 0.25 a
// corner is taken as three quarters of the previous position plus one quarter of the current one.
vec3 DeforZelm::TriangleNormalAt(uint32_t triangle, float t, const vec3& colliderNormal) const
{
    vec3 x[3];
    for (int j = 0; j < 3; ++j) {
        const uint32_t vertex = m_Indices[3 * triangle + j];
        x[j] = m_PreviousPositions[vertex] * (1.0f - t) + m_Positions[vertex] * t;
    }
    return OrientedNormal(x, colliderNormal);
}

// Returns false when there are no colliders or both avatar tests are off. Callers must then stop,
// because the contact lists have not been cleared and still hold earlier entries.
bool DeforZelm::PrepareColliderContacts()
{
    if (m_Colliders.empty() || !(m_AvatarTriangleVertex || m_AvatarVertexTriangle))
        return false;
    UpdateSweptTriangleBoxesThick(ColliderBoxMargin);
    UpdateSweptVertexBoxesThick(ColliderBoxMargin);
    const int64_t vertexCount = GetVertexCount();
    const int64_t triangleCount = GetTriangleCount();
    const ThreadChoice::Run run(m_ThreadChoices[ColliderContactRegion], StepThreadCount());
#pragma omp parallel num_threads(run.Threads())
    {
#pragma omp for schedule(static) nowait
        // The two loops write to separate record arrays, so a thread may start on the triangles
        // without waiting for the vertex loop to end.
        for (int64_t i = 0; i < vertexCount; ++i) {
            // Stuck and pinned vertices keep their contact lists; the response passes over them
            // too.
            if (m_Vertices[i].m_Active && !IsStuckOrPinned(m_ConstraintKinds[i]))
                m_VertexRecords[i].m_SolidContacts.clear();
        }
#pragma omp for schedule(static)
        for (int64_t t = 0; t < triangleCount; ++t) {
            if (m_TriangleRecords[t].m_Active)
                m_TriangleRecords[t].m_SolidContacts.clear();
        }
    }
    return true;
}

// All colliders add their contacts before the single response runs, so a vertex touched by several
// colliders is decided once. If the preparation refuses, kinds, attachments and positions stay as
// they were.
void DeforZelm::CollideWithColliders()
{
    if (!PrepareColliderContacts())
        return;
    for (Mesh* collider : m_Colliders)
        collider->DetectCollisions(*this, m_AvatarTriangleVertex, m_AvatarVertexTriangle, false);
    RespondToColliders();
}

// Works in stages that must keep their order: triangle contact offsets, the list of affected
// vertices, one decision per vertex, the plane normals that need neighbours, the write-back of
// positions, and last a check of the stuck vertices.
void DeforZelm::RespondToColliders()
{
    const uint32_t triangleCount = GetTriangleCount();
    const int64_t triangles = triangleCount;
    const ThreadChoice::Run run(m_ThreadChoices[ColliderResponseRegion], StepThreadCount());
    // Each triangle writes only its own contact and flag.
#pragma omp parallel for schedule(static) num_threads(run.Threads())
    for (int64_t t = 0; t < triangles; ++t) {
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        if (!triangle.m_Active || triangle.m_SolidContacts.empty())
            continue;
        // Here and in the vertex response only the first contact of a list counts; later entries
        // serve no purpose in this phase.
        TriangleSolidVertexCollision& contact = triangle.m_SolidContacts.front();
        const float time = contact.m_TimeOfImpact;
        const vec3 n = TriangleNormalAt(t, time, contact.m_Normal);
        vec3 target;
        // The target is the collider vertex lifted by the cloth thickness along the cloth normal
        // at the time of impact.
        contact.m_Collider->GetVertexPosition(contact.m_Vertex, target);
        target += n * triangle.m_Thickness;
        vec3 point(0.0f, 0.0f, 0.0f);
        for (int j = 0; j < 3; ++j) {
            const uint32_t vertex = m_Indices[3 * t + j];
            point += (m_PreviousPositions[vertex] * (1.0f - time) + m_Positions[vertex] * time) * contact.m_Weights[j];
        }
        // The shift that takes the touched cloth point to its target. With the target at height
        // 0.1 and the point at 0.04 the offset is 0.06 upwards; the vertex response adds it to a
        // corner's position at impact.
        contact.m_Offset = target - point;
        // Stays set until UpdateContactStates finds a free corner on this triangle.
        m_Triangles[t].m_Contact = true;
    }

    const uint32_t vertexCount = GetVertexCount();
    // A free vertex without a contact of its own or of its triangles, and
    // not attached, stays as it is; the others are responded to below.
    CollectIndices(
        vertexCount,
        [this](uint32_t k) {
            if (!m_Vertices[k].m_Active || IsStuckOrPinned(m_ConstraintKinds[k]))
                return false;
            const InteractiveVertex& record = m_VertexRecords[k];
            // Sliding vertices are listed even without a contact, so that the response can free
            // them. A free vertex may still carry an attachment, since the stuck check at the end
            // of this method changes the kind alone.
            if (m_ConstraintKinds[k] != ConstraintFree || m_Vertices[k].m_AttachedCollider
                || !record.m_SolidContacts.empty())
                return true;
            for (uint32_t t : record.m_Triangles) {
                if (!m_TriangleRecords[t].m_SolidContacts.empty())
                    return true;
            }
            return false;
        },
        m_ContactVertices);
    // Each contact vertex is decided and moved from its own state and
    // contacts alone, on all threads, its new position kept aside. Only
    // the plane normal of a vertex taken to a cloth triangle's contact
    // reads the triangle's corners: those a sweep in vertex order moves
    // before it are read moved, the others as they were.
    const int64_t contactCount = static_cast<int64_t>(m_ContactVertices.size());
    // Sized with the cloth, once.
    if (m_ContactMoves.size() != vertexCount) {
        m_MovedPositions.assign(vertexCount, vec3(0.0f, 0.0f, 0.0f));
        m_ContactMoves.assign(vertexCount, NotMoved);
    }
#pragma omp parallel num_threads(run.Threads())
    {
#pragma omp for schedule(static)
        for (int64_t c = 0; c < contactCount; ++c)
            RespondAtContactVertex(m_ContactVertices[static_cast<size_t>(c)]);
#pragma omp for schedule(static)
        // The barrier that ends the loop before is needed: this one reads the moves and moved
        // positions of other vertices, which must all be decided by then.
        for (int64_t c = 0; c < contactCount; ++c) {
            const uint32_t k = m_ContactVertices[static_cast<size_t>(c)];
            if (m_ContactMoves[k] != MovedToTriangleContact)
                continue;
            DeforZelmVertex& vertex = m_Vertices[k];
            const uint32_t hitTriangle = static_cast<uint32_t>(vertex.m_ClothTriangle);
            const TriangleSolidVertexCollision& contact = m_TriangleRecords[hitTriangle].m_SolidContacts.front();
            const float time = contact.m_TimeOfImpact;
            vec3 x[3];
            // For k = 7 and corners 4, 7 and 9, corner 4 is read from the moved positions if it
            // moved, while 7 and 9 are read from the current ones. The outcome therefore does not
            // depend on the number of threads.
            for (int j = 0; j < 3; ++j) {
                const uint32_t corner = m_Indices[3 * hitTriangle + j];
                const vec3& now
                    = corner < k && m_ContactMoves[corner] != NotMoved ? m_MovedPositions[corner] : m_Positions[corner];
                x[j] = m_PreviousPositions[corner] * (1.0f - time) + now * time;
            }
            m_PlaneNormals[k] = OrientedNormal(x, contact.m_Normal);
            vec3 tangent, normal, bitangent;
            vertex.m_AttachedCollider->GetVertexFrame(
                static_cast<uint32_t>(vertex.m_ColliderElement), tangent, normal, bitangent);
            // Kept in the frame of the collider vertex, like the local offset that
            // RespondAtContactVertex stores.
            vertex.m_LocalNormal = InFrame(m_PlaneNormals[k], tangent, normal, bitangent);
        }
#pragma omp for schedule(static)
        // Positions are written only after all plane normals are done. Written earlier, a corner
        // with a higher index than k could be read already moved.
        for (int64_t c = 0; c < contactCount; ++c) {
            const uint32_t k = m_ContactVertices[static_cast<size_t>(c)];
            if (m_ContactMoves[k] != NotMoved)
                m_Positions[k] = m_MovedPositions[k];
            // Restores the NotMoved state that the next call, and the corner test above, rely on
            // for vertices outside the list.
            m_ContactMoves[k] = NotMoved;
        }
    }

    const int64_t vertices = vertexCount;
#pragma omp parallel for schedule(static) num_threads(run.Threads())
    // Rechecks stuck vertices held by a collider vertex; those that follow a collider triangle are
    // left alone. The first contact of the remembered cloth triangle decides: none frees the
    // vertex, another collider vertex index makes it slide, the same index keeps it stuck.
    for (int64_t k = 0; k < vertices; ++k) {
        DeforZelmVertex& vertex = m_Vertices[k];
        if (!vertex.m_Active || m_ConstraintKinds[k] != ConstraintStuck || vertex.m_FollowContact)
            continue;
        // A negative triangle index turns into a very large unsigned number, so the range test
        // below catches it as well.
        const uint32_t t = static_cast<uint32_t>(vertex.m_ClothTriangle);
        if (t >= triangleCount || m_TriangleRecords[t].m_SolidContacts.empty())
            m_ConstraintKinds[k] = ConstraintFree;
        else if (static_cast<int32_t>(m_TriangleRecords[t].m_SolidContacts.front().m_Vertex)
            != vertex.m_ColliderElement)
            m_ConstraintKinds[k] = ConstraintSliding;
    }
}

// Chooses between the vertex's own contact with a collider triangle and the earliest contact of
// its cloth triangles with a collider vertex, taking the one that carries it further along the
// summed normals. It writes only entries of k and leaves m_Positions untouched, which is what
// allows the parallel loop.
void DeforZelm::RespondAtContactVertex(uint32_t k)
{
    DeforZelmVertex& vertex = m_Vertices[k];
    const InteractiveVertex& record = m_VertexRecords[k];
    const vec3& x = m_Positions[k];
    const vec3& xn = m_PreviousPositions[k];
    const float h = record.m_Thickness;

    // The sum is not normalized. That does no harm, since both candidates are measured against the
    // same s and only their order matters: with s = (0, 2, 0), heights gained of 0.03 and 0.05
    // score 0.06 and 0.10.
    vec3 s(0.0f, 0.0f, 0.0f);
    if (!record.m_SolidContacts.empty())
        s += record.m_SolidContacts.front().m_Normal;
    for (uint32_t t : record.m_Triangles) {
        if (!m_TriangleRecords[t].m_SolidContacts.empty())
            s += m_TriangleRecords[t].m_SolidContacts.front().m_Normal;
    }

    // The old attachment must be read before it is cleared just below; it tells later whether the
    // vertex is still on the same collider vertex.
    const bool onVertexBefore = vertex.m_AttachedCollider != nullptr && !vertex.m_FollowContact;
    Mesh* const previousCollider = vertex.m_AttachedCollider;
    const int32_t previousElement = vertex.m_ColliderElement;
    vertex.m_AttachedCollider = nullptr;

    float advance = NoAdvance;
    if (!record.m_SolidContacts.empty()) {
        const VertexSolidTriangleCollision& contact = record.m_SolidContacts.front();
        vec3 p;
        contact.m_Collider->GetPointOnTriangle(
            p, contact.m_Triangle, vec3(contact.m_Weights[0], contact.m_Weights[1], contact.m_Weights[2]), h);
        advance = (p - xn).Dot(s);
        // Under the usual floating-point rules this is also false for a value that is not a
        // number. Such a contact is dropped and a triangle contact can still win.
        if (advance > NoAdvance) {
            vertex.m_AttachedCollider = contact.m_Collider;
            vertex.m_FollowContact = true;
            vertex.m_ColliderElement = static_cast<int32_t>(contact.m_Triangle);
        } else {
            advance = NoAdvance;
        }
    }

    int32_t hitTriangle = -1;
    for (uint32_t t : record.m_Triangles) {
        const std::vector<TriangleSolidVertexCollision>& contacts = m_TriangleRecords[t].m_SolidContacts;
        if (contacts.empty())
            continue;
        // The strict comparison keeps the triangle listed first when two impacts happen at the
        // same time.
        if (hitTriangle < 0
            || contacts.front().m_TimeOfImpact < m_TriangleRecords[hitTriangle].m_SolidContacts.front().m_TimeOfImpact)
            hitTriangle = static_cast<int32_t>(t);
    }
    bool keptVertex = false;
    if (hitTriangle >= 0) {
        const TriangleSolidVertexCollision& contact = m_TriangleRecords[hitTriangle].m_SolidContacts.front();
        const float time = contact.m_TimeOfImpact;
        const bool sameVertex = onVertexBefore && previousCollider == contact.m_Collider
            && previousElement == static_cast<int32_t>(contact.m_Vertex);
        // A vertex still on its old collider vertex is scored by its whole motion, another by
        // where the contact would put it. Along a unit s with xn at 0, x at 1, time 0.5 and offset
        // 0.2, the scores are 1.0 and 0.7.
        const float reach
            = sameVertex ? (x - xn).Dot(s) : (xn * (1.0f - time) + x * time + contact.m_Offset - xn).Dot(s);
        // On a tie the contact with the collider triangle stays.
        if (advance < reach) {
            vertex.m_AttachedCollider = contact.m_Collider;
            vertex.m_FollowContact = false;
            vertex.m_ColliderElement = static_cast<int32_t>(contact.m_Vertex);
            // Remembered for the plane normal pass and for the stuck check in RespondToColliders,
            // which look up the contact through this index.
            vertex.m_ClothTriangle = hitTriangle;
            keptVertex = sameVertex;
        }
    }

    // No candidate was taken. The move mark is still NotMoved, so the write-back leaves the
    // position alone.
    if (!vertex.m_AttachedCollider) {
        m_ConstraintKinds[k] = ConstraintFree;
        return;
    }
    m_ConstraintKinds[k] = ConstraintSliding;
    Mesh* collider = vertex.m_AttachedCollider;
    vec3& moved = m_MovedPositions[k];
    m_ContactMoves[k] = Moved;
    // A collider triangle won. The target is asked for with the same weights and thickness as in
    // the scoring above, and the contact supplies the plane normal, so no second pass is needed.
    if (vertex.m_FollowContact) {
        const VertexSolidTriangleCollision& contact = record.m_SolidContacts.front();
        const vec3 weights(contact.m_Weights[0], contact.m_Weights[1], contact.m_Weights[2]);
        m_PlaneNormals[k] = contact.m_Normal;
        collider->GetPointOnTriangle(moved, contact.m_Triangle, weights, h);
        collider->ConstrainAtTriangle(m_Velocities[k], contact.m_Triangle, weights);
        return;
    }
    const uint32_t colliderVertex = static_cast<uint32_t>(vertex.m_ColliderElement);
    vec3 q;
    collider->GetVertexPosition(colliderVertex, q);
    // The vertex slides on the plane it had before: its distance from q along n becomes h and its
    // tangential place is kept. With q at height 0, n upwards, x at height 0.02 and h = 0.1, it
    // ends at height 0.1.
    if (keptVertex) {
        const vec3 n = m_PlaneNormals[k];
        moved = x - n * (x - q).Dot(n) + n * h;
    } else {
        // Its plane normal and the normal in the collider's frame follow
        // once every contact vertex is moved.
        const TriangleSolidVertexCollision& contact = m_TriangleRecords[hitTriangle].m_SolidContacts.front();
        const float time = contact.m_TimeOfImpact;
        // The position at impact, shifted by the offset of the cloth triangle's contact. The
        // motion after the impact is dropped.
        moved = x * time + xn * (1.0f - time) + contact.m_Offset;
        m_ContactMoves[k] = MovedToTriangleContact;
    }
    collider->ConstrainAtVertex(m_Velocities[k], colliderVertex);
    vec3 tangent, normal, bitangent;
    collider->GetVertexFrame(colliderVertex, tangent, normal, bitangent);
    // Measured from the final target of this vertex, so it has to come after both branches above.
    vertex.m_LocalOffset = InFrame(moved - q, tangent, normal, bitangent);
}

// Attaches vertices from their own contacts with collider triangles and moves nothing: only
// attachment, kind and plane normal change. Contacts of cloth triangles are not read here.
void DeforZelm::UpdateAvatarAttachments()
{
    if (!PrepareColliderContacts())
        return;
    const uint32_t vertexCount = GetVertexCount();
    for (Mesh* collider : m_Colliders)
        collider->DetectCollisions(*this, m_AvatarTriangleVertex, false, true);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (!m_Vertices[i].m_Active || IsStuckOrPinned(m_ConstraintKinds[i]))
            continue;
        const std::vector<VertexSolidTriangleCollision>& contacts = m_VertexRecords[i].m_SolidContacts;
        // Without a contact the vertex loses both its attachment and its kind, so a sliding vertex
        // that has left the collider becomes free.
        if (contacts.empty()) {
            DetachFromCollider(i);
            m_ConstraintKinds[i] = ConstraintFree;
            continue;
        }
        DeforZelmVertex& vertex = m_Vertices[i];
        vertex.m_AttachedCollider = contacts.front().m_Collider;
        vertex.m_FollowContact = true;
        vertex.m_ColliderElement = static_cast<int32_t>(contacts.front().m_Triangle);
        m_ConstraintKinds[i] = ConstraintSliding;
        m_PlaneNormals[i] = contacts.front().m_Normal;
    }
}

// Compares the tangential load with the pressing force to switch vertices between stuck, sliding
// and free. The kind is read once, so a vertex makes at most one change per call, and a stuck one
// cannot become free directly.
void DeforZelm::UpdateContactStates(const std::vector<vec3>& reactions)
{
    const int64_t vertexCount = GetVertexCount();
    const ThreadChoice::Run run(m_ThreadChoices[ContactStateRegion], StepThreadCount());
    const int threads = run.Threads();
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int64_t i = 0; i < vertexCount; ++i) {
        DeforZelmVertex& vertex = m_Vertices[i];
        const int32_t kind = m_ConstraintKinds[i];
        if (!vertex.m_Active || kind == ConstraintPinned || !vertex.m_AttachedCollider)
            continue;
        const vec3& n = m_PlaneNormals[i];
        const vec3& b = m_RightHandSide[i];
        // The part of b that lies in the contact plane, which needs a unit n. For b = (3, -4, 0)
        // and n = (0, 1, 0) it is (3, 0, 0), of length 3.
        const float tangential = (b - n * b.Dot(n)).Length();
        // Positive while the reaction points against the plane normal; a reaction of (0, -5, 0)
        // with n = (0, 1, 0) gives 5.
        const float pressing = -reactions[i].Dot(n);
        if (kind == ConstraintStuck) {
            // With a load of 3, a pressing force of 5 and a coefficient of 0.5 the limit is 2.5,
            // so the vertex starts to slide.
            if (tangential > vertex.m_AttachedCollider->m_StaticFriction * pressing)
                m_ConstraintKinds[i] = ConstraintSliding;
        } else if (kind == ConstraintSliding) {
            if (pressing < 0.0f) {
                // The constraint pulls the vertex into the collider.
                vertex.m_AttachedCollider = nullptr;
                m_ConstraintKinds[i] = ConstraintFree;
            } else if (!m_VertexRecords[i].m_Triangles.empty()) {
                // The mean of the cloth and collider coefficients, 0.4 for 0.3 and 0.5. The cloth
                // value comes from the vertex's first triangle, so a vertex without triangles goes
                // on sliding.
                const float friction = 0.5f
                    * (m_Triangles[m_VertexRecords[i].m_Triangles.front()].m_Friction
                        + vertex.m_AttachedCollider->m_KineticFriction);
                // Strict, so a vertex with no pressing force never sticks.
                if (tangential < pressing * friction)
                    m_ConstraintKinds[i] = ConstraintStuck;
            }
        }
    }
    const int64_t triangleCount = GetTriangleCount();
#pragma omp parallel for schedule(static) num_threads(threads)
    // Runs once all kinds are settled. One free corner is enough to clear the contact flag of the
    // whole triangle.
    for (int64_t t = 0; t < triangleCount; ++t) {
        if (!m_TriangleRecords[t].m_Active || !m_Triangles[t].m_Contact)
            continue;
        for (int k = 0; k < 3; ++k) {
            if (m_ConstraintKinds[m_Indices[3 * t + k]] == ConstraintFree)
                m_Triangles[t].m_Contact = false;
        }
    }
}

// Refreshes the hits that RespondToSelfCollisions acts on. With both tests off the old hits are
// cleared, and detection and flagging still run, with no test selected.
void DeforZelm::UpdateSelfCollisions()
{
    // Hits of an earlier step must not act again (nor cap the edge pass).
    if (!m_SelfCollisionVertexTriangle)
        ClearVertexTriangleHits();
    if (!m_SelfCollisionEdgeEdge)
        ClearEdgeEdgeHits();
    // The hierarchy of the self-tests takes the place of the vertex and
    // edge grids; its refits fit the element boxes.
    DetectSelfCollisions((m_SelfCollisionVertexTriangle ? VertexTriangleDetection : 0)
        + (m_SelfCollisionEdgeEdge ? EdgeEdgeDetection : 0));
    FlagCollisionsInIntersections();
}

// Frees contact-held vertices that a self-collision works against, before any position is
// corrected. Releases take effect at once, so a vertex freed by one hit no longer counts as held
// for the hits after it.
void DeforZelm::ReleaseSelfCollisionContacts()
{
    const auto release = [this](uint32_t vertex) {
        // Pinned vertices stay pinned even when they belong to a released triangle or edge.
        if (m_ConstraintKinds[vertex] == ConstraintPinned)
            return;
        m_ConstraintKinds[vertex] = ConstraintFree;
        DetachFromCollider(vertex);
    };
    // Only the listed elements have hits; they are visited in order.
    for (uint32_t k : m_HitVertices) {
        const VertexTriangleCollision& hit = m_VertexRecords[k].m_Collision;
        // The response pushes the hit vertex along the hit normal. When that agrees with its plane
        // normal the push leads off the collider, so the contact gives way.
        if (IsHeldByContact(m_ConstraintKinds[k]) && HasHit(hit.m_TimeOfImpact)
            && hit.m_Normal.Dot(m_PlaneNormals[k]) > 0.0f)
            release(k);
    }
    for (uint32_t t : m_HitTriangles) {
        const TriangleVertexCollision& hit = m_TriangleRecords[t].m_Collision;
        if (!HasHit(hit.m_TimeOfImpact))
            continue;
        const uint32_t* corners = &m_Indices[3 * t];
        bool held = false;
        for (int j = 0; j < 3; ++j) {
            held = held
                || (IsHeldByContact(m_ConstraintKinds[corners[j]])
                    && m_PlaneNormals[corners[j]].Dot(hit.m_Normal) > 0.0f);
        }
        // A single held corner that matches releases all three, so the triangle can answer the hit
        // as a whole.
        if (held) {
            for (int j = 0; j < 3; ++j)
                release(corners[j]);
        }
    }
    for (uint32_t e : m_HitEdges) {
        const InteractiveEdge& edge = m_EdgeRecords[e];
        const EdgeEdgeCollision& hit = edge.m_Collision;
        if (!HasHit(hit.m_TimeOfImpact))
            continue;
        const InteractiveEdge& other = m_EdgeRecords[hit.m_OtherEdge];
        // The response pushes the edge along the hit normal and the other edge against it, hence
        // the sign. With a hit normal of (0, 1, 0), an end of the other edge qualifies when its
        // plane normal points downwards.
        const auto heldAlong = [&](uint32_t vertex, float sign) {
            return IsHeldByContact(m_ConstraintKinds[vertex]) && sign * m_PlaneNormals[vertex].Dot(hit.m_Normal) > 0.0f;
        };
        if (heldAlong(edge.m_First, 1.0f) || heldAlong(edge.m_Second, 1.0f)) {
            release(edge.m_First);
            release(edge.m_Second);
        }
        if (heldAlong(other.m_First, -1.0f) || heldAlong(other.m_Second, -1.0f)) {
            release(other.m_First);
            release(other.m_Second);
        }
    }
}

// The order matters: both responses read the collision masses, and the vertex-triangle one also
// reads the earliest times, so these are prepared first. The edge response then starts from the
// positions the vertex response leaves.
void DeforZelm::RespondToSelfCollisions()
{
    ReleaseSelfCollisionContacts();
    ComputeCollisionMasses();
    // Only the vertex-triangle response reads the earliest contact times,
    // of the hit vertices and their triangles' corners.
    const auto reset = [this](uint32_t vertex) {
        m_Vertices[vertex].m_EarliestContactTime = std::numeric_limits<float>::max();
    };
    // All resets finish before the first hit is answered. Left-over times of an earlier step would
    // stop vertices from moving.
    for (uint32_t k : m_HitVertices) {
        reset(k);
        const VertexTriangleCollision& hit = m_VertexRecords[k].m_Collision;
        if (!HasHit(hit.m_TimeOfImpact))
            continue;
        for (int j = 0; j < 3; ++j)
            reset(m_Indices[3 * hit.m_Triangle + j]);
    }
    RespondToVertexTriangleHits();
    RespondToEdgeEdgeHits();
}

// Answers the hits one after another in place, so a hit sees the positions and velocities left by
// those before it. Each pair is taken to its time of impact, given a common motion along n, and
// pushed apart.
void DeforZelm::RespondToVertexTriangleHits()
{
    std::vector<vec3>& x = m_Positions;
    const std::vector<vec3>& xn = m_PreviousPositions;
    std::vector<vec3>& v = m_Velocities;
    const std::vector<float>& cm = m_CollisionMasses;
    for (uint32_t k : m_HitVertices) {
        const VertexTriangleCollision& hit = m_VertexRecords[k].m_Collision;
        if (!HasHit(hit.m_TimeOfImpact) || hit.m_Covered)
            continue;
        const uint32_t tri = hit.m_Triangle;
        const vec3& n = hit.m_Normal;
        const float t = hit.m_TimeOfImpact;
        // For different layers, hits that face the wrong way are passed over. With own layer 0,
        // other layer 1 and a facing of 0.8 the hit is skipped; with the layers swapped it is
        // answered. Equal layers are never skipped.
        if (m_LayerBasedCollision) {
            const int32_t own = m_Vertices[k].m_Layer;
            const int32_t other = m_Triangles[tri].m_Layer;
            const float facing = m_VertexNormals[k].Dot(n);
            if ((own < other && facing > 0.0f) || (other < own && facing < 0.0f))
                continue;
        }
        const uint32_t* corner = &m_Indices[3 * tri];
        const float* beta = hit.m_Weights;
        float rho[3];
        vec3 cornerDelta[3];
        bool moves[3];
        float pushOut = 0.0f;
        const vec3 delta = x[k] - xn[k];
        for (int j = 0; j < 3; ++j) {
            const uint32_t c = corner[j];
            // The corner's share of the pair's mass, which is also the vertex's share of the push.
            // A corner of mass 1 and a vertex of mass 3 give 0.25, so the heavier vertex moves
            // less.
            rho[j] = cm[c] / (cm[c] + cm[k]);
            cornerDelta[j] = x[c] - xn[c];
            // A corner already in a contact at the same or an earlier time keeps its place.
            moves[j] = m_Vertices[c].m_Active && !m_Vertices[c].m_Frozen && m_Vertices[c].m_EarliestContactTime > t;
            pushOut += beta[j] * rho[j];
        }
        // Perfectly inelastic along n: the corners carry on with the pair's
        // common normal motion.
        for (int j = 0; j < 3; ++j) {
            if (!moves[j])
                continue;
            const uint32_t c = corner[j];
            x[c] = xn[c] + cornerDelta[j] * t;
            // The common motion weighs each side by its mass and covers the rest of the step. With
            // rho 0.25, normal motions of -1 for the vertex and 1 for the corner give -0.5; at t =
            // 0.5 this adds -0.25.
            x[c] += n * ((1.0f - t) * (delta * (1.0f - rho[j]) + cornerDelta[j] * rho[j]).Dot(n));
        }
        const bool vertexMoves
            = m_Vertices[k].m_Active && !m_Vertices[k].m_Frozen && t < m_Vertices[k].m_EarliestContactTime;
        // Sets the vertex on the contact point while moving corners carry only their common normal
        // motion. Their tangential motion is added afterwards; added earlier, it would drag the
        // vertex along.
        if (vertexMoves)
            x[k] = x[corner[0]] * beta[0] + x[corner[1]] * beta[1] + x[corner[2]] * beta[2];
        for (int j = 0; j < 3; ++j) {
            if (!moves[j])
                continue;
            const vec3& d = cornerDelta[j];
            x[corner[j]] += (d - n * d.Dot(n)) * (1.0f - t) - n * ((1.0f - rho[j]) * beta[j]);
        }
        if (vertexMoves)
            x[k] += (delta - n * delta.Dot(n)) * (1.0f - t) + n * pushOut;
        // Velocities are corrected here only when vertex-triangle proximity handling is off, and
        // only for a pair that closes in. A normal speed of -2 with a pushOut of 0.25 adds 0.5
        // along n to the vertex.
        if (!m_ProximityVertexTriangle) {
            const float normalSpeed
                = (v[k] - (v[corner[0]] * beta[0] + v[corner[1]] * beta[1] + v[corner[2]] * beta[2])).Dot(n);
            if (normalSpeed < 0.0f) {
                v[k] -= n * (normalSpeed * pushOut);
                for (int j = 0; j < 3; ++j)
                    v[corner[j]] += n * (normalSpeed * (1.0f - rho[j]) * beta[j]);
            }
        }
        // Hits come in list order, not time order. After one at 0.4, a later entry at 0.6 no
        // longer moves these vertices, but one at 0.2 does.
        for (uint32_t vertex : {k, corner[0], corner[1], corner[2]}) {
            float& earliest = m_Vertices[vertex].m_EarliestContactTime;
            earliest = std::min(earliest, t);
        }
    }
}

// Treats each edge as a point blended from its two ends by s or tau, then shares motion and push
// between the two points by mass.
void DeforZelm::RespondToEdgeEdgeHits()
{
    std::vector<vec3>& x = m_Positions;
    const std::vector<vec3>& xn = m_PreviousPositions;
    std::vector<vec3>& v = m_Velocities;
    const std::vector<float>& cm = m_CollisionMasses;
    for (uint32_t m : m_HitEdges) {
        const InteractiveEdge& edge = m_EdgeRecords[m];
        const EdgeEdgeCollision& hit = edge.m_Collision;
        if (!HasHit(hit.m_TimeOfImpact) || hit.m_Covered)
            continue;
        const InteractiveEdge& other = m_EdgeRecords[hit.m_OtherEdge];
        const vec3& n = hit.m_Normal;
        const float t = hit.m_TimeOfImpact;
        // The facing is taken from the edge's first triangle, so an edge without triangles is
        // answered whatever its layer.
        if (m_LayerBasedCollision && !edge.m_Triangles.empty()) {
            const int32_t own = m_Edges[m].m_Layer;
            const int32_t theirs = m_Edges[hit.m_OtherEdge].m_Layer;
            const float facing = m_TriangleNormals[edge.m_Triangles.front()].Dot(n);
            if ((own < theirs && facing > 0.0f) || (theirs < own && facing < 0.0f))
                continue;
        }
        const float s = hit.m_S;
        const float tau = hit.m_T;
        const uint32_t ends[4] = {edge.m_First, edge.m_Second, other.m_First, other.m_Second};
        const float otherMass = tau * cm[ends[3]] + (1.0f - tau) * cm[ends[2]];
        // The own edge's share of the push. Masses of 1 on this edge and 3 on the other give 0.75,
        // so the lighter edge gives way more.
        const float w = otherMass / ((1.0f - s) * cm[ends[0]] + s * cm[ends[1]] + otherMass);
        vec3 delta[4];
        // All four displacements are taken before any end is moved; the common motion below
        // depends on the unchanged values.
        for (int j = 0; j < 4; ++j)
            delta[j] = x[ends[j]] - xn[ends[j]];
        // The first two entries add up to w and the last two to -(1 - w), which drives the edges
        // in opposite directions.
        const float push[4] = {w * (1.0f - s), w * s, -(1.0f - w) * (1.0f - tau), -(1.0f - w) * tau};
        // The four weights add up to 1. The heavier edge dominates: with w = 0.75 this edge counts
        // for 0.25 and the other for 0.75.
        const float common = (delta[0] * ((1.0f - w) * (1.0f - s)) + delta[1] * ((1.0f - w) * s)
            + delta[2] * (w * (1.0f - tau)) + delta[3] * (w * tau))
                                 .Dot(n);
        for (int j = 0; j < 4; ++j) {
            const vec3& d = delta[j];
            x[ends[j]]
                = xn[ends[j]] + d * t + n * push[j] + n * ((1.0f - t) * common) + (d - n * d.Dot(n)) * (1.0f - t);
        }
        if (!m_ProximityEdgeEdge) {
            const float normalSpeed
                = (v[ends[0]] * (1.0f - s) + v[ends[1]] * s - v[ends[2]] * (1.0f - tau) - v[ends[3]] * tau).Dot(n);
            if (normalSpeed < 0.0f) {
                // Both ends of an edge get the same change, so the speed at the contact point
                // changes by exactly that much. For -2 and w = 0.75 the edges gain 1.5 and -0.5
                // along n, which brings the closing speed to zero.
                v[ends[0]] -= n * (normalSpeed * w);
                v[ends[1]] -= n * (normalSpeed * w);
                v[ends[2]] += n * (normalSpeed * (1.0f - w));
                v[ends[3]] += n * (normalSpeed * (1.0f - w));
            }
        }
    }
}

} // namespace Tandrel
