// The cloth solver: one particle mesh made of all simulated patterns of a
// garment, with its springs, bending wings, per-vertex state and settings.
// The cloth controller derives from it, builds it from the meshed patterns or
// reads it from a garment file, steps, edits, welds and stores it. The
// solver owns every array below; its colliders belong to the scene.
#pragma once

#include "Common/PerformanceTimer.h"
#include "Common/Vector.h"
#include "Simulation/Solver/BendingWing.h"
#include "Simulation/Solver/BlockMath.h"
#include "Simulation/Solver/DeforZelmEdge.h"
#include "Simulation/Solver/DeforZelmProperties.h"
#include "Simulation/Solver/DeforZelmTriangle.h"
#include "Simulation/Solver/DeforZelmVertex.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Solver/ChunkClaims.h"
#include "Simulation/Solver/ProductMarks.h"
#include "Simulation/Solver/Spring.h"
#include "Simulation/Solver/SystemLayout.h"
#include "Simulation/Solver/ThreadChoice.h"
#include "Simulation/Solver/ThreadShare.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class DeforZelm : public DeforZelmProperties, public InteractiveMesh {
public:
    // Constraint kinds of a vertex.
    static constexpr int32_t ConstraintFree = 0;
    static constexpr int32_t ConstraintSliding = 1;
    // Tested by the step, never set.
    static constexpr int32_t ConstraintReserved = 2;
    static constexpr int32_t ConstraintStuck = 4;
    static constexpr int32_t ConstraintPinned = 12;

    // Contact springs are kept in chunks of this many.
    static constexpr uint32_t ContactSpringChunk = 5000;
    static constexpr float DefaultSpringStiffness = 100000.0f;
    static constexpr float DefaultSpringDamping = 0.0001f;

    DeforZelm();
    ~DeforZelm() override;

    // Builds the solver from the meshed patterns, on a newly constructed
    // solver. patternPoints (one per pattern point, in the pattern plane)
    // may be null: the rest shape then comes from the 3D positions. The
    // inputs come from the cloth controller and are trusted.
    void Build(uint32_t vertexCount, const vec3* positions, uint32_t patternPointCount, const vec2* patternPoints,
        uint32_t triangleCount, const uint32_t* triangleVertices, const uint32_t* trianglePatternPoints,
        uint32_t seamCount, const uint32_t* seamPairs, const float* seamRestLengths, uint32_t thicknessCount,
        const uint32_t* thicknessPairs, const float* thicknessRestLengths, const std::vector<Mesh*>& colliders,
        const DeforZelmProperties& settings);

    // The solver state block of a garment file, always in the binary form
    // of the current file version.
    void Write(FILE* file) const;
    // Reads the state block of a garment file of the given version, on a
    // newly constructed solver. Pins survive as pins in space; contacts and
    // attachments do not. False for a short block or one whose counts or
    // indices do not fit its arrays; the solver is then left empty.
    bool Read(FILE* file, int version, const std::vector<Mesh*>& colliders, const DeforZelmProperties& settings);

    // Copies every setting and applies the ground settings to the ground
    // colliders.
    void SetProperties(const DeforZelmProperties& settings);
    // Sizes the proximity, vertex and edge grids for the current counts and
    // reserves SolidContactReserve collider contacts per vertex and triangle.
    void PrepareCollision(bool force) override;
    static constexpr size_t SolidContactReserve = 2;

    void ComputeMasses();
    void ComputeCollisionMasses();
    // Call before appending a contact spring; grows the array by a chunk
    // when it is full.
    void ReserveContactSpring();
    // displacement = positions - previous positions, and back.
    void StoreDisplacement();
    void ApplyDisplacement();

    // The number of threads a parallel region of the solver may use for a
    // requested count: at most the processor count, at least 1. No region
    // keeps per-thread arrays, so a change of the "Number of CPU in Use"
    // setting applies at the next step.
    int ClampThreadCount(int requested) const;

    // Bending wing rest geometry.
    // Recomputes the weft weight of every wing from new pattern points.
    void InitBendingWingRest(const vec2* patternPoints, const uint32_t* trianglePatternPoints);
    // Appends one wing and one cross spring per sewn pair of triangles:
    // corners and triangles hold two entries per pair (triangle 1's first,
    // the corner where the sewn edge starts), restBends one. pairTags is
    // the caller's own and not read. Called after the seams are welded.
    void AddSeamBendingWings(uint32_t patternPointCount, const vec2* patternPoints,
        const uint32_t* trianglePatternPoints, uint32_t pairCount, const uint32_t* corners, const uint32_t* triangles,
        const int32_t* pairTags, const float* restBends);
    // The present folds become the rest shape of every wing whose two
    // triangles are both listed.
    void SetBendingRestToCurrent(uint32_t count, const uint32_t* triangles);
    // Signed sqrt((1 - N1·N2) / 2) of the wing at the current positions.
    float GetCurrentBend(const BendingWing& wing) const;

    // Fabric values of the listed triangles (a pattern's triangle range).
    void SetDensity(uint32_t count, const uint32_t* triangles, float value);
    void SetStretchWeft(uint32_t count, const uint32_t* triangles, float value);
    void SetStretchWarp(uint32_t count, const uint32_t* triangles, float value);
    void SetShear(uint32_t count, const uint32_t* triangles, float value);
    void SetBendingWeft(uint32_t count, const uint32_t* triangles, float value);
    void SetBendingWarp(uint32_t count, const uint32_t* triangles, float value);
    // A value of 1 or more becomes 0.999: the ratio stays below 1.
    void SetBucklingRatio(uint32_t count, const uint32_t* triangles, float value);
    void SetInternalDamping(uint32_t count, const uint32_t* triangles, float value);
    void SetFriction(uint32_t count, const uint32_t* triangles, float value);
    void SetPressure(uint32_t count, const uint32_t* triangles, float value);
    void SetBucklingStiffness(uint32_t count, const uint32_t* triangles, float value);
    void SetShrinkageWeft(uint32_t count, const uint32_t* triangles, float value);
    void SetShrinkageWarp(uint32_t count, const uint32_t* triangles, float value);

    // The layer of the triangles, their vertices and their edges.
    void SetLayer(uint32_t count, const uint32_t* triangles, int32_t layer);
    // Switches the triangles, their vertices, edges and edge springs on or
    // off; with restrictOnly a flag only goes from on to off. The wings
    // follow their triangles.
    void SetActive(bool value, uint32_t count, const uint32_t* triangles, bool restrictOnly);
    // Freezes or unfreezes; with restrictOnly a flag only goes from off to
    // on. Freezing also switches the triangles off; unfreezing does not
    // switch them on.
    void SetFrozen(bool value, uint32_t count, const uint32_t* triangles, bool restrictOnly);

    // Vertex constraints; an index at or past the vertex count is ignored
    // except by ResetVertex, which needs a valid one.
    void PinVertex(uint32_t vertex);
    void FreeVertex(uint32_t vertex);
    void UnpinAll();
    // The vertex starts the next step at rest where it is.
    void StopVertex(uint32_t vertex);
    void ResetVertex(uint32_t vertex);
    // Pins the vertex to a point of a collider triangle; weights are the
    // barycentric point. Nothing happens without a collider.
    void AttachVertexToCollider(Mesh* collider, uint32_t vertex, uint32_t triangle, const vec3& weights);
    // Attaches the vertex to the nearest triangle of any collider but the
    // ground; false, changing nothing, when there is none.
    bool FindClosestColliderTriangle(uint32_t vertex, int32_t& collider, uint32_t& triangle, vec3& weights);
    void DetachVertex(uint32_t vertex);

    void AddCollider(Mesh* collider);
    // Drops every contact and attachment (pins stay) and every list entry
    // of the collider. Called before the scene deletes it.
    void RemoveCollider(Mesh* collider);

    bool HasActiveSeamSpring() const;
    // One entry per vertex: the representative of its group after joining
    // the ends of every seam and thickness spring.
    void BuildSeamVertexMap(std::vector<int32_t>& map) const;

    // Joins the two ends of every active seam spring into one vertex (the
    // lowest index of each sewn group keeps its position, flags and
    // attachment), removes the seam springs and the edges and structural
    // springs that became duplicates. vertexMap and springMap get one entry
    // per old vertex and spring: its new index (a removed seam spring maps
    // to the next kept spring). Nothing happens, and both maps stay empty,
    // without an active seam spring.
    void WeldSeams(std::vector<int32_t>& vertexMap, std::vector<int32_t>& springMap);
    // Shifts every stored index so that this solver can be appended behind
    // one with these counts.
    void OffsetIndices(int32_t vertexOffset, int32_t edgeOffset, int32_t triangleOffset, int32_t springOffset);
    // Appends a solver offset by this one's counts; this solver keeps its
    // colliders.
    void Append(const DeforZelm& other);

    // ---- Time step ----
    // Indices into m_PhaseDurations.
    static constexpr int ProximityPhase = 0;
    static constexpr int ForcePhase = 1;
    static constexpr int IntegrationPhase = 2;
    static constexpr int ObjectCollisionPhase = 3;
    static constexpr int SelfCollisionPhase = 4;
    // One step of "Time Step" seconds: 0 without gravity (folding), 1 with
    // simplified Jacobians, 2 the full step, 3 explicit relaxation, 4
    // springs only, 5 triangles only. Other values do nothing.
    void Step(int mode);
    // Moves attached vertices with their colliders and writes the
    // displacement the solve starts from.
    void PredictDisplacement();
    // x = x_n + Δx and the BDF2 velocity for active, unfrozen vertices.
    void UpdatePositions();
    bool IsVertexAttached(uint32_t vertex) const;
    // Closest points of the line (point, unit direction) and the edge's line:
    // out[0] the line parameter, out[1] the distance along the edge from its
    // first vertex; written, and true, only when both lie on the edge's span
    // (0.1 mm of slack) and not behind the point.
    bool IntersectLineWithEdge(uint32_t edge, const vec3& point, const vec3& direction, float out[2]) const;

    // ---- Forces and Jacobians ----
    // Fills rightHandSide and diagonalBlocks of every active vertex, then
    // adds the pressure.
    void AddExternalForces(bool gravity);
    // Springs, triangles, wings, damping history and contact terms; fills
    // the spring blocks, scales rightHandSide and builds the preconditioner.
    // identityBlocks replaces the stretch Jacobians by I and drops
    // buckling.
    void AddInternalForces(bool identityBlocks, bool bending);
    // Adds to the contact spring joining a and b, or appends one; n is a
    // unit vector, friction the ratio of tangential to normal stiffness.
    void AddContactSpring(
        uint32_t a, uint32_t b, float stiffness, const vec3& n, float thickness, bool outerProduct, float friction);

    // ---- Linear solve and reaction forces ----
    // y = A p for the included vertices (active, not stuck or pinned).
    void MultiplySystem(const std::vector<vec3>& p, std::vector<vec3>& y);
    // Filtered, block-Jacobi preconditioned conjugate gradient from the
    // current displacement; returns the number of iterations run.
    int SolveDisplacement(int iterationCount, float residualRatio, bool residualMode);
    // The reaction b - A Δx of every vertex (b for inactive ones), after
    // the update.
    void ComputeReactions();
    std::vector<vec3>& Reactions() { return m_Reactions; }
    bool IsSolveIncluded(uint32_t vertex) const
    {
        return m_Vertices[vertex].m_Active && (m_ConstraintKinds[vertex] & ConstraintStuck) == 0;
    }
    int GetLastIterationCount() const { return m_LastIterationCount; }
    // δ / δ0 when the last solve stopped (the squared preconditioned
    // residual relative to its start); 0 when it started at rest.
    float GetLastResidualRatio() const { return m_LastResidualRatio; }
    // The most threads the step's regions may use: the "Number of CPU in
    // Use" setting (the OpenMP thread count) and the processor count. Each
    // region takes what its measured times favour up to this.
    int StepThreadCount() const;
    // The vertex order of the step's sweeps follows the mesh for locality
    // (on by default); callers see their own order either way.
    void SetVertexReordering(bool reorder);
    const SystemLayout& GetSystemLayout() const { return m_Layout; }

    // ---- Alternative step modes ----
    void AddRelaxationForces(float h);
    void IntegrateExplicit(float h);
    void LimitStrain(int passCount, float limit);
    void ResetInertiaTerms();
    void AssembleSpringsOnly();
    void AssembleTrianglesOnly();

    // ---- Contact phases of the time step ----
    // The step's call sites of the proximity, collider and self-collision
    // response; RunContactPhase runs the response of each.
    enum class ContactPhase {
        ProximityDetection,
        ProximityImpulses,
        IgnoredIntersections,
        // Inside the internal-force region, on one thread.
        ContactForces,
        ContactStates,
        ColliderCollision,
        // One round of detection, flagging and response.
        SelfCollision,
        ExtraIntersectionPass,
    };
    void RunContactPhase(ContactPhase phase);

    // ---- Proximity and intersection response ----
    // Static boxes, the triangle grid and the detection the three switches
    // ask for; thickness-spring pairs stop repelling each other.
    void UpdateProximity();
    // Removes the approaching normal and a friction share of the tangential
    // relative velocity of every active proximity pair.
    void ApplyProximityImpulses();
    // Paths of cloth held on opposite sides of a collider are not pulled
    // apart.
    void MarkIgnoredIntersections();
    // Repulsion and contact springs of the active proximity pairs, into
    // rightHandSide before its scaling.
    void AddProximityForces();
    // Resolving forces of the crossings on paths that are not ignored; the
    // pass mode scales them as a finished right-hand side.
    void AddIntersectionForces(bool passMode);
    // Detects the crossings again after the self-collision loop and solves
    // a short correction of the positions only.
    void ExtraIntersectionPass();

    // ---- Collider contacts and self-collision response ----
    // Contacts with the colliders and the attachment of the cloth vertices
    // to collider triangles or vertices.
    void CollideWithColliders();
    // Attaches every vertex touching a collider, before the first steps.
    void UpdateAvatarAttachments();
    // Slide and stick from the reactions of the solve (reactions: b - A Δx).
    void UpdateContactStates(const std::vector<vec3>& reactions);
    // One round of continuous self-collision detection.
    void UpdateSelfCollisions();
    void RespondToSelfCollisions();

    uint32_t GetWingCount() const { return static_cast<uint32_t>(m_Wings.size()); }
    uint32_t GetSpringCount() const { return static_cast<uint32_t>(m_Springs.size()); }

    std::vector<DeforZelmTriangle> m_Triangles;
    std::vector<DeforZelmVertex> m_Vertices;
    // In the edge order of the collision-aware mesh.
    std::vector<DeforZelmEdge> m_Edges;
    std::vector<BendingWing> m_Wings;
    // After a build: structural springs in edge order, then one cross
    // spring per wing, then the seam and the thickness springs.
    std::vector<Spring> m_Springs;
    std::vector<int32_t> m_ConstraintKinds;
    // Not owned; the scene removes a collider before deleting it.
    std::vector<Mesh*> m_Colliders;
    std::vector<vec3> m_PreviousDisplacement;
    std::vector<vec3> m_PreviousVelocities;
    PerformanceTimer m_PhaseTimer;
    // Proximity, force, integration, object-collision and self-collision
    // time of the last step, s.
    double m_PhaseDurations[5] = {0, 0, 0, 0, 0};
    // Lumped masses, g.
    std::vector<float> m_Masses;
    // Constraint plane or contact normal.
    std::vector<vec3> m_PlaneNormals;
    // The contact springs touching each vertex.
    std::vector<std::vector<uint32_t>> m_VertexContactSprings;
    std::vector<vec3> m_RightHandSide;
    // Masses times the constraint factor.
    std::vector<float> m_CollisionMasses;
    uint32_t m_ContactSpringCount = 0;
    // Type-4 springs of the current step; the size is the capacity.
    std::vector<Spring> m_ContactSprings;
    std::vector<mat3> m_DiagonalBlocks;
    // The inverted blocks of the block-Jacobi preconditioner, in the
    // layout's internal vertex order.
    std::vector<SymmetricBlock> m_Preconditioner;
    // Work vectors of the linear solve in the internal vertex order:
    // residual, preconditioned residual, search direction and product.
    std::vector<vec3> m_SolveVectors[4];
    std::vector<vec3> m_Displacement;
    // b - A Δx per vertex after a step.
    std::vector<vec3> m_Reactions;

    // ---- Step work data (sized on the first step after a build, read,
    // weld or merge; reused by every later step) ----
    SystemLayout m_Layout;
    // Counts topology changes; the layout is rebuilt when it differs.
    uint64_t m_TopologyVersion = 1;
    bool m_ReorderVertices = true;
    // The terms each triangle and each bending wing computed in the last
    // assembly; a spring and a vertex gather those that reach it.
    struct TriangleTerms {
        vec3 forces[3];
        // Of the edges (0, 1), (1, 2), (2, 0).
        struct {
            SymmetricBlock stiffness;
            SymmetricBlock damping;
        } edges[3];
    };
    std::vector<TriangleTerms> m_TriangleTerms;
    std::vector<uint8_t> m_TriangleTermsSet;
    struct WingTerms {
        // On tip 1, tip 2, hinge 1 and hinge 2.
        vec3 forces[4];
        vec3 normal1;
        vec3 normal2;
        float stiffness;
        float damping;
        // The wing's coefficients of its spring blocks, copied here so that
        // the springs' sums never read the wing record.
        float blockCoefficients[SystemLayout::WingBlockCount];
    };
    std::vector<WingTerms> m_WingTerms;
    std::vector<uint8_t> m_WingTermsSet;
    // Per spring slot of the layout: the stiffness block of an active
    // spring (zero otherwise) and the force on its first end (its own law
    // and the damping history; the second end gets the opposite).
    std::vector<SymmetricBlock> m_SlotBlocks;
    std::vector<vec3> m_SlotForces;
    // Per internal vertex its own diagonal block (mass and air damping).
    std::vector<SymmetricBlock> m_RowDiagonal;
    // The springs of a step outside the rows: contact springs and bending
    // cross springs with a block, as rows of their own.
    struct ExtraSpring {
        uint32_t a;
        uint32_t b;
        SymmetricBlock block;
        // The layout slot whose force the spring carries, or NoSlot.
        uint32_t forceSlot;
    };
    static constexpr uint32_t NoSlot = 0xffffffffu;
    std::vector<ExtraSpring> m_ExtraSprings;
    uint32_t m_ExtraSpringCount = 0;
    std::vector<uint32_t> m_ExtraRowStart;
    std::vector<SystemLayout::Entry> m_ExtraRows;
    // Constraint state of each internal vertex in a solve (SolveFlag bits),
    // its plane normal, and the normal component of its prediction.
    std::vector<uint8_t> m_SolveFlags;
    std::vector<vec3> m_SolveNormals;
    std::vector<float> m_SolveNormalOffsets;
    std::vector<vec3> m_SolveRightHandSide;
    std::vector<vec3> m_SolveDisplacement;
    // One partial sum per reduction block, of d·(A d) and of r·z.
    std::vector<float> m_BlockSums[2];
    // The even partitions' marks and the number of the latest product.
    ProductMarks m_ProductMarks;
    uint64_t m_ProductCount = 0;
    // The claims of the product's even and odd partitions (numbered by the
    // product), and of the other loops of the solve and the force assembly
    // (numbered by m_ClaimPass).
    ChunkClaims m_ProductClaims[2];
    ChunkClaims m_BlockClaims;
    uint64_t m_ClaimPass = 0;
    int m_LastIterationCount = 0;
    float m_LastResidualRatio = 0.0f;
    // Thread counts of the step's regions, chosen from their times: one
    // choice per loop, since the runs of one choice must be alike for their
    // times to compare.
    enum Region {
        ExternalForceRegion,
        InternalForceRegion,
        SolveRegion,
        ReactionRegion,
        PredictionRegion,
        UpdateRegion,
        ExplicitUpdateRegion,
        CollisionMassRegion,
        ColliderContactRegion,
        ColliderResponseRegion,
        ContactStateRegion,
        IgnoredIntersectionRegion,
        GroundContactRegion,
        RegionCount,
    };
    ThreadChoice m_ThreadChoices[RegionCount];

    // ---- Proximity and intersection response ----
    // The thickness springs, found with the layout.
    std::vector<uint32_t> m_ThicknessSprings;
    // The vertices the collider response visits in order.
    std::vector<uint32_t> m_ContactVertices;
    // Per vertex: the position the collider response moves it to, and how
    // it was moved (0 while not).
    std::vector<vec3> m_MovedPositions;
    std::vector<uint8_t> m_ContactMoves;
    // The triangles crossed at the last intersection response, whose age
    // may exceed 1.
    std::vector<uint32_t> m_AgedTriangles;
    // The step's copies for the extra intersection pass; sized once.
    std::vector<vec3> m_SavedRightHandSide;
    std::vector<int32_t> m_SavedConstraintKinds;

protected:
    // The rest point of every triangle corner: its pattern point (z = 0)
    // when pattern points are given, otherwise its 3D position.
    struct RestGeometry {
        const vec2* patternPoints;
        const uint32_t* trianglePatternPoints;
        const vec3* positions;
        const uint32_t* triangleVertices;

        vec3 Corner(uint32_t triangle, uint32_t corner) const;
        // The rest point of a vertex by its own number.
        vec3 Vertex(uint32_t vertex) const;
    };

    // Forgets every array and count.
    void ClearState();
    // Forgets every array and count, the mesh and its collision data: an
    // empty solver.
    void DiscardState();
    // previousDisplacement and previousVelocities as zeros, then the rest.
    void AllocateAllWorkArrays();
    // The work arrays a weld or merge reallocates.
    void AllocateWorkArrays();
    // The topology of the springs, wings or triangles changed: the step
    // rebuilds its layout.
    void TopologyChanged() { ++m_TopologyVersion; }
    // Empties the contact spring lists of the vertices the contact springs
    // in use touch (no other list holds an entry) and forgets the springs.
    void ClearContactSpringLists();

    // The triangle's edge spring joining a and b (either order), or
    // fallback when none does.
    uint32_t FindEdgeSpring(uint32_t triangle, uint32_t a, uint32_t b, uint32_t fallback) const;
    // The wing's five edge springs from its triangles' edge springs.
    void AssignWingEdgeSprings(BendingWing& wing, bool fallBackToFirst) const;
    // Weft weight and the thirteen coefficients; tip1Corner and tip2Corner
    // are the corners of the tips in their triangles.
    void ComputeWingRest(BendingWing& wing, const RestGeometry& rest, uint32_t tip1Corner, uint32_t tip2Corner) const;
    static float WeftWeight(const vec3& g2, const vec3& g1);

private:
    // ---- Time step, forces and solve helpers ----
    void PrepareStepBuffers();
    void StepImplicit(int mode);
    void StepExplicit();
    void StepWithoutCollisions(int mode);
    void CopyStepHistory(bool positions);
    // What an assembly takes in: the implicit step's (defaults), or that of
    // the triangles-only mode.
    struct AssemblyOptions {
        bool identityBlocks = false;
        bool buckling = true;
        bool bending = true;
        // Triangles switched off count too.
        bool everyTriangle = false;
        // Seam, thickness and elastic springs add their own law.
        bool ownSpringTerms = true;
        // Inactive springs receive their triangles' blocks too.
        bool everySpring = false;
        bool contactTerms = true;
        // Inactive vertices get their forces and scaling too.
        bool everyVertex = false;
        // The vertices gather and scale their forces and invert their
        // preconditioner blocks (an assembly that wrote both itself
        // leaves them off).
        bool vertexForces = true;
        bool preconditioner = true;
    };
    // The stretch and shear terms of one triangle into its TriangleTerms;
    // false when it adds nothing.
    bool ComputeTriangleTerms(uint32_t triangle, bool identityBlocks, bool buckling);
    void ComputeWingTerms(uint32_t wing);
    // The force law of a seam, thickness or elastic spring: its blocks and
    // the force on its first end.
    void AddOwnSpringTerms(const Spring& spring, bool identityBlocks, SymmetricBlock& stiffness,
        SymmetricBlock& damping, vec3& force) const;
    // The parallel region of an assembly: triangles and wings, then the
    // springs' sums and damping history, the contact terms on one thread,
    // and the vertices' forces, diagonal blocks and preconditioner.
    void AssembleInRegion(const AssemblyOptions& options);
    void SumSpringTerms(WorkRange springs, const AssemblyOptions& options);
    void FinishVertexTerms(WorkRange vertices, const AssemblyOptions& options);
    // The slots' blocks from the springs' own blocks (after an assembly
    // that wrote them directly).
    void TakeSpringBlocks(WorkRange slots);
    // The rows of this step's contact springs and of the cross springs that
    // have a block.
    void BuildExtraRows();
    // The system product y = A p in the internal order, by the layout's
    // partitions in two phases: the threads claim the even partitions as
    // they come, then the odd ones; an odd partition waits for the marks
    // of the even ones beside it (the product is complete after the
    // caller's next barrier). Every thread of the region calls it, with
    // its own copy of the region's product number, which it advances.
    // prepare(v) returns p of internal vertex v and stores it where value
    // reads it; it runs for every vertex before any spring reads it.
    // finish(block) runs once per reduction block whose rows are complete;
    // it adds the gathered terms with GatheredTerms.
    template <typename Prepare, typename Value, typename Finish>
    void PartitionedProduct(
        uint64_t& product, std::vector<vec3>& y, const Prepare& prepare, const Value& value, const Finish& finish);
    // The far springs' and extra springs' share of row v of A p.
    template <typename Value> vec3 GatheredTerms(uint32_t v, const Value& value) const;
    // The solve's inputs in the internal order: flags, normals, b and the
    // start displacement.
    void GatherSolveInputs(WorkRange vertices);

    // ---- Collider contacts and self-collision response ----
    void DetachFromCollider(uint32_t vertex);
    // The unit normal of the cloth triangle at time t of the step, turned
    // to the side of the collider normal.
    vec3 TriangleNormalAt(uint32_t triangle, float t, const vec3& colliderNormal) const;
    // Decides the collider that holds contact vertex k and its new
    // position (into m_MovedPositions; m_Positions is not written).
    void RespondAtContactVertex(uint32_t k);
    // Boxes the swept cloth and clears the collider contacts of the free
    // elements; false when no collider test is switched on.
    bool PrepareColliderContacts();
    void RespondToColliders();
    void ReleaseSelfCollisionContacts();
    void RespondToVertexTriangleHits();
    void RespondToEdgeEdgeHits();

    bool ReadState(FILE* file, int version);
    bool ReadBinarySections(FILE* file, int version, std::vector<int32_t>& kinds);
    bool ReadTextSections(FILE* file, int version, std::vector<int32_t>& kinds);
    // Every index of the records read names an element of its array.
    bool RecordsConsistent() const;
    void SetTriangleValue(uint32_t count, const uint32_t* triangles, float PhysicalProperty::*field, float value);
    void SetTriangleValue(uint32_t count, const uint32_t* triangles, float DynamicsProperties::*field, float value);
    void BuildWings();
    void BuildSprings(const RestGeometry& rest, uint32_t seamCount, const uint32_t* seamPairs,
        const float* seamRestLengths, uint32_t thicknessCount, const uint32_t* thicknessPairs,
        const float* thicknessRestLengths);
    void BuildRestShape(const RestGeometry& rest, bool patternPlane);
    uint32_t CornerOf(uint32_t triangle, uint32_t vertex) const;
};

} // namespace Tandrel
