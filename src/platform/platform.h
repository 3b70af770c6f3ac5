// Our thin layer over SDL2, OpenGL 3.3 core (libepoxy) and stb: the services the game
// expects from its window/graphics/audio library. Game code includes only this header.
#pragma once
#include <cmath>
#include <cstdint>

// ======================================================================== math
// Plain records. Matrices are column-major with column vectors: p' = M * p.
// MatMul(a, b) = a * b, i.e. b is applied first, then a.

struct Vector2 { float x, y; };
struct Vector3 { float x, y, z; };
struct Color { unsigned char r, g, b, a; };
struct Matrix { float m[16]; }; // m[col*4 + row]

inline Vector3 V3(float x, float y, float z) { return Vector3{x, y, z}; }
inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3 &operator+=(Vector3 &a, Vector3 b) { a = a + b; return a; }
inline Vector3 &operator-=(Vector3 &a, Vector3 b) { a = a - b; return a; }
inline Vector3 &operator*=(Vector3 &a, float s) { a = a * s; return a; }
inline float V3Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 V3Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vector3 V3Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; } // component-wise
inline float V3Len(Vector3 a) { return std::sqrt(V3Dot(a, a)); }
inline float V3Dist(Vector3 a, Vector3 b) { return V3Len(a - b); }
inline float V3DistXZ(Vector3 a, Vector3 b) { float dx = a.x - b.x, dz = a.z - b.z; return std::sqrt(dx * dx + dz * dz); }
// Unit vector; a vector shorter than 1e-5 becomes zero (the rule used throughout the game).
inline Vector3 V3Norm(Vector3 a) { float l = V3Len(a); return l < 1e-5f ? Vector3{0, 0, 0} : a / l; }
inline Vector3 V3Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Matrix MatIdentity();
Matrix MatMul(const Matrix &a, const Matrix &b);      // a * b
Matrix MatTranslate(float x, float y, float z);
Matrix MatRotateX(float a);                            // right-handed, radians
Matrix MatRotateY(float a);
Matrix MatRotateZ(float a);
Matrix MatRotateAxis(Vector3 axis, float a);
Matrix MatPerspective(float fovyRad, float aspect, float nearZ, float farZ);
Matrix MatLookAt(Vector3 eye, Vector3 target, Vector3 up);
Vector3 MatPoint(const Matrix &m, Vector3 p);          // transform a point (w = 1)
Vector3 MatDir(const Matrix &m, Vector3 d);            // rotate/scale a direction (w = 0)

// The 3D camera handed to the scene pass.
struct Camera3D {
  Vector3 position, target, up;
  float fovy; // vertical field of view, degrees
};

// Projection of a world point into the 1920x1080 virtual screen with the camera's field
// of view and the clip planes 0.8 / 2600. Returns false when the point is behind the camera.
bool WorldToScreen(const Camera3D &cam, Vector3 p, Vector2 *out);

// ======================================================================== the rest
// Window, input, batch, shaders, targets, images, 2D, text, audio, time:
// declared below by the platform layer.
