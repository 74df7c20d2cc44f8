#pragma once
// The attendance module's companion: the one seam where an installation could answer some of
// the attendance module's operations its own way. This system hands it nothing (the module's
// list of redirected operations is empty), so its hook does nothing.

#include <QObject>
#include <QString>

class TMDPresenciaExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDPresenciaExt(QObject* Owner = nullptr);

    void TraspasarMarcajeAProduccion(int NumeroMarcajeInicio, int NumeroMarcajeFinal, const QString& Parametros);
};

// The companion of the open company; null before a company is open.
TMDPresenciaExt* MDPresenciaExt();
