#include "GuiBase/CPBuffer.h"

CPBuffer::~CPBuffer()
{
    // Nothing was created without a window system that has pbuffers.
}

bool CPBuffer::IsAvailable()
{
    return false;
}

bool CPBuffer::Init(int, int, bool, int)
{
    return false;
}

void CPBuffer::MakeCurrent()
{
}

void CPBuffer::RestoreWindowContext()
{
}

void CPBuffer::BindDepthTexture()
{
}

void CPBuffer::ReleaseDepthTexture()
{
}
