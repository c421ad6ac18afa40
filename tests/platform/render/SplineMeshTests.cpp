/*
 * Builds strip meshes from splines and checks their vertex and triangle counts, winding, taper and
 * rebuild rules. The fixture puts a Spline and a SplineMesh on one object; tests set points on the
 * first and read geometry from the second. GetMesh brings a stale mesh up to date, so a test
 * changes its inputs first and then asks for the mesh. The table of shapes carries the expected
 * counts of a cross-section, which lets one test body run over ribbons and tubes alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"

using namespace Engine;

namespace {

class SplineMeshTest : public ::testing::Test {
protected:
    // gtest constructs the fixture's members before SetUp, so the scene is already current here.
    // The mesh is given no spline and uses the one on its own object.
    void SetUp() override {
        GameObject* go = GameObject::Create("Strip");
        spline = go->AddComponent<Spline>();
        spline->SetType(Spline::Type::Linear);
        mesh = go->AddComponent<SplineMesh>();
        mesh->SetSamplesPerSegment(10);
    }

    void SetLine(std::vector<float> sizes, float step = 1.0f) {
        std::vector<SplinePoint> points;
        for (size_t i = 0; i < sizes.size(); ++i) points.emplace_back(Vector3(0, 0, step * float(i)), sizes[i]);
        spline->SetPoints(points, Space::Local);
    }

    Scene scene;
    // Declared after scene, so it is destroyed first, while the scene it refers to still exists.
    Current<Scene>::Scope sceneScope{&scene};
    Spline* spline = nullptr;
    SplineMesh* mesh = nullptr;
};

struct ShapeCase {
    SplineMesh::Shape shape;
    float thickness;
    size_t perRing;  // vertices per cross-section
    size_t faces;    // quads per span
    bool bottom = true;
};
// The tube rows hold for SetSides(6): six quads in a row need 7 vertices, and the upper half keeps
// 3 quads and 4 vertices. An open thick ribbon loses a face but keeps its 8 vertices.
const ShapeCase kShapes[] = {{SplineMesh::Shape::Ribbon, 0.0f, 2, 1},
                             {SplineMesh::Shape::Ribbon, 0.2f, 8, 4},
                             {SplineMesh::Shape::Ribbon, 0.2f, 8, 3, false},  // open underneath
                             {SplineMesh::Shape::Tube, 0.0f, 7, 6},
                             {SplineMesh::Shape::Tube, 0.0f, 4, 3, false}};  // its upper half

}  // namespace

TEST_F(SplineMeshTest, ClipRangeSetsTheSections) {
    SetLine({1, 1, 1});  // two segments, 20 sections on the full grid
    mesh->SetSides(6);
    struct ClipCase {
        double from, to;
        size_t rings;
    };
    for (const ShapeCase& shape : kShapes) {
        mesh->SetShape(shape.shape);
        mesh->SetThickness(shape.thickness);
        mesh->SetBottom(shape.bottom);
        // Clip ends are positions on the 20-span grid. 0.33 falls at 6.6, so the rings are 6.6, 7,
        // 8, 9 and 10, five in all; 0.999 falls at 19.98 and leaves one short span with two rings.
        // An empty or reversed range gives no geometry.
        for (const ClipCase& c :
             {ClipCase{0, 1, 21}, ClipCase{0, 0.5, 11}, ClipCase{0.25, 0.5, 6}, ClipCase{0.33, 0.5, 5},
              ClipCase{0.999, 1, 2}, ClipCase{0.5, 0.5, 0}, ClipCase{0.8, 0.2, 0}}) {
            SCOPED_TRACE(testing::Message() << shape.perRing << " [" << c.from << ", " << c.to << "]");
            mesh->SetClipRange(c.from, c.to);
            const MeshData& m = mesh->GetMesh();
            EXPECT_EQ(m.VertexCount(), c.rings * shape.perRing);
            // Rings are unsigned, so zero needs its own branch: 0 - 1 would wrap to a huge count.
            EXPECT_EQ(m.TriangleCount(), c.rings ? (c.rings - 1) * shape.faces * 2 : 0);
            EXPECT_EQ(m.normals.size(), m.VertexCount());
            EXPECT_EQ(m.uvs.size(), m.VertexCount());
            EXPECT_EQ(m.colors.size(), m.VertexCount());
            if (c.rings) {
                // The first and last sections sit exactly on the clip ends.
                float zMin = 1e9f, zMax = -1e9f;
                for (auto& p : m.positions) zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
                // Both segments are 1 long, so percent p lies at z = 2p, for instance 0.33 at
                // 0.66.
                EXPECT_NEAR(zMin, 2.0 * c.from, 1e-5);
                EXPECT_NEAR(zMax, 2.0 * c.to, 1e-5);
                // A tube without its lower half has nothing below its axis.
                if (!shape.bottom && shape.shape == SplineMesh::Shape::Tube) {
                    float yMin = 1e9f;
                    for (auto& p : m.positions) yMin = std::min(yMin, p.y);
                    EXPECT_NEAR(yMin, 0.0f, 1e-5);
                }
            }
        }
    }
}

TEST_F(SplineMeshTest, TrianglesFaceOutwardsAndSectionsFollowSize) {
    std::vector<SplinePoint> points;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 1, 5), Vector3(4, 1, 8), Vector3(8, 0, 8)})
        points.emplace_back(p, 1.0f);
    points[3].size = 2.0f;
    spline->SetType(Spline::Type::CatmullRom);
    spline->SetPoints(points, Space::Local);
    mesh->SetWidth(1.0f);
    mesh->SetRadius(0.5f);
    mesh->SetSides(6);
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.perRing);
        mesh->SetShape(shape.shape);
        mesh->SetThickness(shape.thickness);
        mesh->SetBottom(shape.bottom);
        const MeshData& m = mesh->GetMesh();
        ASSERT_FALSE(m.Empty());
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                          c = m.positions[m.indices[t + 2]];
            const Vector3 face = glm::cross(b - a, c - a);
            // The sum is left unnormalised because just the sign of the dot product matters.
            const Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3;
        }
        // The last section is twice the size of the first: its spread across the curve doubles.
        auto spread = [&](size_t ring) {
            float s = 0;
            for (size_t i = 0; i < shape.perRing; ++i)
                for (size_t j = 0; j < shape.perRing; ++j)
                    s = std::max(
                        s, glm::length(m.positions[ring * shape.perRing + i] - m.positions[ring * shape.perRing + j]));
            return s;
        };
        // Three segments of 10 samples give 31 rings, so this is 30.
        const size_t last = m.VertexCount() / shape.perRing - 1;
        // Thickness has to scale along with width. The 0.2 thick ribbon's diagonal goes from about
        // 1.020 to 2.040; doubling the width alone would give about 2.010 and fail.
        EXPECT_NEAR(spread(last), 2.0f * spread(0), 1e-4f);
        EXPECT_NEAR(spread(0), shape.shape == SplineMesh::Shape::Tube ? 1.0f : std::hypot(1.0f, shape.thickness),
                    1e-4f);
    }
}

TEST_F(SplineMeshTest, StretchesOfSizeZeroGetNoTriangles) {
    mesh->SetSamplesPerSegment(4);
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.perRing);
        mesh->SetShape(shape.shape);
        mesh->SetThickness(shape.thickness);
        mesh->SetBottom(shape.bottom);
        mesh->SetSides(6);
        SetLine({0, 0, 0});
        EXPECT_EQ(mesh->GetMesh().TriangleCount(), 0u);
        // Points 1 and 2 eaten: the span between them is empty, the ones beside them taper.
        SetLine({1, 0, 0, 1, 1});
        // Four segments of 4 samples make 16 spans, and the 4 between the two zero points are
        // dropped. A span with size at one end still gets both triangles per face.
        EXPECT_EQ(mesh->GetMesh().TriangleCount(), (16u - 4u) * shape.faces * 2);
    }
}

TEST_F(SplineMeshTest, RebuildsOnlyWhenSomethingChanged) {
    SetLine({1, 1});
    // The comma makes GetMesh build before the version is read; the other order would record the
    // number from before the build.
    const uint64_t first = (mesh->GetMesh(), mesh->MeshVersion());
    mesh->GetMesh();
    EXPECT_EQ(mesh->MeshVersion(), first);
    EXPECT_FALSE(mesh->IsDirty());

    mesh->Rebuild();  // forced
    EXPECT_EQ(mesh->MeshVersion(), first + 1);

    // The edit goes to the spline alone, and the mesh has to notice it by itself.
    spline->SetPoint(1, SplinePoint({0, 0, 3}, 0.0f), Space::Local);
    EXPECT_TRUE(mesh->IsDirty());
    EXPECT_EQ(mesh->GetMesh().TriangleCount(), 20u);  // tapering to nothing still draws
    // One edit costs one rebuild, on top of the forced one.
    EXPECT_EQ(mesh->MeshVersion(), first + 2);

    mesh->SetClipTo(0.5);
    EXPECT_TRUE(mesh->IsDirty());
    mesh->GetMesh();
    mesh->SetClipTo(0.5);  // the same value again
    EXPECT_FALSE(mesh->IsDirty());
}

TEST_F(SplineMeshTest, AssignedSplineIsBuiltInTheMeshObjectsSpace) {
    GameObject* holder = GameObject::Create("Brush");
    holder->GetTransform().SetPosition({10, 0, 0});
    auto* other = holder->AddComponent<SplineMesh>();
    // The holder has no Spline of its own, so there is nothing to build from until SetSpline.
    EXPECT_EQ(other->GetSpline(), nullptr);
    EXPECT_TRUE(other->GetMesh().Empty());

    SetLine({1, 1}, 4.0f);
    other->SetSpline(spline);
    other->SetSamplesPerSegment(1);
    const MeshData& m = other->GetMesh();
    ASSERT_EQ(m.VertexCount(), 4u);
    // The spline runs at world x = 0 and the ribbon reaches 0.5 to the side, so its edge at world
    // -0.5 is -10.5 seen from the holder at x = 10.
    EXPECT_NEAR(m.positions[0].x, -10.5f, 1e-5f);
    EXPECT_NEAR(m.positions[3].z, 4.0f, 1e-5f);
    EXPECT_NEAR(m.uvs[3].y, 4.0f, 1e-5f);  // v counts world length

    // Moving the spline's object makes the mesh stale, though no point changed.
    spline->GetTransform().SetPosition({0, 2, 0});
    EXPECT_TRUE(other->IsDirty());
    EXPECT_NEAR(other->GetMesh().positions[0].y, 2.0f, 1e-5f);
}
