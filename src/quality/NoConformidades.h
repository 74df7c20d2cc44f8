#pragma once
// The rules of a non-conformity report (NOCONFM) without its window: a new report's defaults,
// the checks of its document link, account, article and analysis groups (which also fill the
// quantity, article and account a link names), the texts of the analysis groups, the names shown
// beside the codes, the list of origins, the right that protects resolved reports, and resolving
// a report with a follow-up one. Every value is bound; link parts are read as integers, and a
// text that is none of the known links is stored as typed but never put into a statement.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDAlmacen;
class TMDProduccion;

// The control whose checks run: one when it is left, all of them before a post.
enum class TControlNoConformidad {
    Todos,
    Documento,
    Cuenta,
    Articulo,
    GrDescripcion,
    GrAccInmediata,
    GrRepercusion,
    GrMotivo,
    GrAccCorrectora
};

class TServicioNoConformidades
{
public:
    // Production answers what an order operation has finished; its stock module finds articles
    // by any of their codes.
    TServicioNoConformidades(TXOQDatabase* Database, TMDProduccion& Produccion);
    ~TServicioNoConformidades();

    // A new report's values but its number: today, the origin of this edition, "Normal",
    // "No Resuelto" and "No Procede".
    static QVariantMap ValoresNuevo();
    // "Proveedor" in the purchasing edition, "Interno" otherwise.
    static QString OrigenPorDefecto();
    // The highest number plus 1 (1 for none).
    int SiguienteNumero();

    // The checks of Control (all before a post) on the row's values; the values the rules fill
    // are written into Fila. The warnings, in check order; none when the row passes.
    QStringList Validar(QVariantMap& Fila, TControlNoConformidad Control);
    // The analysis-group field and the memo it fills, by control ("" for another control).
    static QString CampoGrupo(TControlNoConformidad Control);
    static QString CampoTextoGrupo(TControlNoConformidad Control);
    // The description of an analysis group; empty when there is none.
    QString DescripcionGrupo(const QString& Codigo);

    // What the window shows beside the codes, read in one statement; a value that cannot be
    // read stays empty.
    struct TNombres {
        QString DocumentoRelacionado, NombreCuenta, DescripcionArticulo;
    };
    TNombres Nombres(const QVariantMap& Fila);
    // The origins offered: the stored ones in ascending order, then the fixed ones they lack.
    QStringList Origenes();

    // Whether the report is resolved.
    bool Resuelto(int NumeroInforme);
    // Resolves the report and enters its follow-up of type TipoNuevo ("Inutilidad" or
    // "Recuperable") with the next number, the warnings shown. The resolution stands even when
    // the follow-up cannot be entered.
    enum class TResolucion { Hecha, EnUso, NoRegistrado };
    TResolucion Resolver(int NumeroInforme, const QString& TipoNuevo, int& NumeroNuevo);

    // Whether the user holds the revoke right; nobody does while unset.
    std::function<bool()> PuedeRevocar;
    bool Revoca() const { return PuedeRevocar && PuedeRevocar(); }

    static inline const QString kRevocar = QStringLiteral("Revocar Informes de No Conformidad Resueltos");
    static inline const QString kNoRevocable = QStringLiteral("No es posible revocar un Informe de No Conformidad ya Resuelto");
    static inline const QString kEnUso =
        QStringLiteral("¡El Informe de No Conformidad está siendo utilizado por otro usuario!");
    static inline const QString kNoRegistrado = QStringLiteral("¡El Informe de No Conformidad no ha sido registrado!");
    static QString NoEliminable(int NumeroInforme);
    // The stored columns, in table order.
    static const QStringList& Columnas();

private:
    void ValidarDocumento(QVariantMap& Fila, bool AlSalir, QStringList& Avisos);
    bool ExisteOperacion(const QString& Enlace, int* Orden = nullptr, int* Secuencia = nullptr);
    QVariantList Fila(const QString& Sql, const QVariantList& Valores);
    bool Existe(const QString& Sql, const QVariantList& Valores);
    // The steps in one transaction (joining the caller's); false when they did not stand.
    bool Escribir(const std::function<bool()>& Pasos);

    // Production's stock module, or one of the service's own on its database.
    TMDAlmacen& Almacen();

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
};
