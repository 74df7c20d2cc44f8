#pragma once
// The stock module's companion: the one seam where an installation could answer some of the
// stock module's questions its own way. This system hands it nothing (the stock module's list
// of redirected methods is empty), so each method gives the neutral answer.

#include <QObject>
#include <QString>

class TMDAlmacenExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDAlmacenExt(QObject* Owner = nullptr);

    bool InsertarMovimiento(int& NumeroMovimiento) const;
    bool EliminarMovimiento(int NumeroMovimiento) const;
    bool RegeneraMovimientos() const { return true; }
    double Disponible(const QString& CodigoArticulo) const;
    double UltimoPrecioCompra(const QString& CodigoArticulo) const;
    bool EsLoteReservado(const QString& CodigoArticulo, const QString& NumeroLote) const;
    bool ExisteVersion(const QString& CodigoArticulo, const QString& Version) const;
    QString GenerarInventario(const QString& DatosArticulo) const;
};
