#pragma once
// An operating system whose user name a test chooses, in use from its creation to its end (the
// real system comes back even when the test stops at a failed assertion).
#include "platform/base/SistemaOperativo.h"

class TUsuarioSistemaFalso : public TSistemaOperativo
{
public:
    QString usuario;
    TUsuarioSistemaFalso() { TSistemaOperativo::Establecer(this); }
    ~TUsuarioSistemaFalso() override { TSistemaOperativo::Establecer(nullptr); }
    TUsuarioSistemaFalso(const TUsuarioSistemaFalso&) = delete;
    TUsuarioSistemaFalso& operator=(const TUsuarioSistemaFalso&) = delete;
    QString NombreUsuario() const override { return usuario; }
    QString NombreEquipo() const override { return "EQUIPO"; }
    QString DireccionIP() const override { return "127.0.0.1"; }
    QString DireccionMAC() const override { return "000000000000"; }
    int PPIPantalla() const override { return 96; }
};
