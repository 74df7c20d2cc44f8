#pragma once
// The purchasing module's companion: the one seam where an installation could answer some of
// the purchasing module's operations its own way. This system hands it nothing (the purchasing
// module's list of redirected operations is empty), so each hook gives the neutral answer.

#include <QObject>
#include <QString>

class TMDComprasExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDComprasExt(QObject* Owner = nullptr);

    void GeneraPedidoCompras(const QString& DatosPedido, int& NumeroPedido, int& LineaPedido) const;
    int GeneraPedidoCompras(int CodigoProveedor, int CodigoSerie, const QString& NuestroPedido,
                            const QString& DatosArticulo, const QString& Opciones) const;
    bool AsignaEstadoSolicitudMaterial(int NumeroSolicitud) const;
    void CalcularVencimientosFactura(int Ejercicio, int NumeroDocumento, int EmpresaContable) const;
    void EnviarPedidoPorEMail(int NumeroPedido) const;
    QString PostprocesarEntrada(int NumeroRegistro, const QString& Opciones) const;
};

// The companion of the open company; null before a company is open.
TMDComprasExt* MDComprasExt();
