// The one place that includes the OpenGL headers. GLEW must come before any
// other GL header (Qt's QOpenGL* headers included), so every file that draws
// or that mixes Qt's OpenGL classes with GL calls includes this header first.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>

// Qt's context header warns whenever it follows GLEW. GLEW's entry points are
// the ones this program calls; Qt's context classes only make contexts
// current, so its header is brought in here once with the guard hidden.
#undef __GLEW_H__
#include <QtGui/qopenglcontext.h>
#define __GLEW_H__
