#include "Simulation/Meshes/GroundTriangle.h"

#include <gtest/gtest.h>

#include <vector>

using Tandrel::GroundTriangle;
using Tandrel::VertexSolidTriangleCollision;

TEST(GroundTriangle, HeightMovesTheThreeVertices)
{
    GroundTriangle ground;
    EXPECT_TRUE(ground.IsActive());
    EXPECT_EQ(ground.m_TriangleNormals[0], vec3(0, 1, 0));
    ground.SetHeight(50.0f);
    EXPECT_EQ(ground.m_Positions[0], vec3(0, 50, 0));
    EXPECT_EQ(ground.m_Positions[1], vec3(1, 50, 0));
    EXPECT_EQ(ground.m_Positions[2], vec3(0, 50, -1));
}

TEST(GroundTriangle, CollideVertexDecidesContactAndTime)
{
    struct Case {
        const char* name;
        float height;
        vec3 current, previous;
        bool inContact;
        bool touches;
        float time;
        vec3 contact;
    };
    const Case cases[] = {
        {"crossing the plane", 0.0f, vec3(2, -5, -1), vec3(2, 5, -1), false, true, 0.5f, vec3(2, 0, -1)},
        {"in contact at the band", 10.0f, vec3(0, 11, 0), vec3(0, 11, 0), true, true, 0.0f, vec3(0, 11, 0)},
        {"free, resting in the band", 10.0f, vec3(0, 10.5f, 0), vec3(0, 10.5f, 0), false, false, 0, vec3(0, 0, 0)},
        {"free, moving down in the band", 10.0f, vec3(0, 10.5f, 0), vec3(0, 12, 0), false, true, 1.0f,
            vec3(0, 10.5f, 0)},
        {"free, below the plane", 10.0f, vec3(0, 9, 0), vec3(0, 8, 0), false, true, 0.0f, vec3(0, 9, 0)},
        {"in contact, too high", 10.0f, vec3(0, 11.2f, 0), vec3(0, 11.2f, 0), true, false, 0, vec3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        GroundTriangle ground;
        ground.SetHeight(c.height);
        std::vector<VertexSolidTriangleCollision> contacts;
        ground.CollideVertex(0, c.current, c.previous, c.inContact, 1.0f, contacts);
        ASSERT_EQ(contacts.size(), c.touches ? 1u : 0u) << c.name;
        if (!c.touches)
            continue;
        const VertexSolidTriangleCollision& hit = contacts.front();
        EXPECT_FLOAT_EQ(hit.m_TimeOfImpact, c.time) << c.name;
        EXPECT_FLOAT_EQ(hit.m_Weights[0], 1.0f - c.contact.x + c.contact.z) << c.name;
        EXPECT_FLOAT_EQ(hit.m_Weights[1], c.contact.x) << c.name;
        EXPECT_FLOAT_EQ(hit.m_Weights[2], -c.contact.z) << c.name;
        EXPECT_EQ(hit.m_Collider, &ground);
        EXPECT_EQ(hit.m_Normal, vec3(0, 1, 0));
    }
}

TEST(GroundTriangle, EarliestContactGoesToTheFront)
{
    GroundTriangle ground;
    std::vector<VertexSolidTriangleCollision> contacts(1);
    contacts[0].m_TimeOfImpact = 0.25f;
    ground.CollideVertex(0, vec3(0, -5, 0), vec3(0, 5, 0), false, 1.0f, contacts);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_FLOAT_EQ(contacts[1].m_TimeOfImpact, 0.5f);
    ground.CollideVertex(0, vec3(0, -9, 0), vec3(0, 1, 0), false, 1.0f, contacts);
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_FLOAT_EQ(contacts[0].m_TimeOfImpact, 0.1f);
}
