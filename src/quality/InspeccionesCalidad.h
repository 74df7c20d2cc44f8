#pragma once
// What saving and deleting an inspection report does, without a window: a line save withdraws
// the results of a complete report before the change and posts them again once the saved lines
// make it complete, then derives the report's state (and drops the inspected-material transfers
// of a receipt report set back to pending); a new report gets one pending line per
// characteristic of its control plan; a changed complete report is withdrawn and posted again;
// a deletion withdraws the results and removes the lines and the non-conformity reports. Each
// of these is one transaction, joining the caller's: a failure at any write leaves the report,
// its lines, the posted parts, the stock and the non-conformities as they were.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TXOQDatabase;
class TMDProduccion;

class TServicioInspecciones
{
public:
    // Production's engine posts and withdraws the results (the program's own instance, with its
    // stock module).
    TServicioInspecciones(TXOQDatabase* Database, TMDProduccion& Produccion);

    // The saved lines decide, in line order: the first "Pendiente" leaves the report open, the
    // first "No Aceptado" makes it complete and rejected; with neither it is complete.
    struct TDecision {
        bool Completo = false;
        bool Rechazado = false;
        bool operator==(const TDecision&) const = default;
    };
    static TDecision Decidir(const QStringList& EstadosEnOrden);
    // The previous values handed to the withdrawal when a complete report's header changes.
    static QString DatosAnteriores(const QVariant& CodigoOperario, const QVariant& Fecha);
    // Whether the link is a receipt or one of its lines (no other document's prefix).
    static bool EsDocumentoRecepcion(const QString& NumeroDocumento);

    // Writes the line (inserted when Nueva; its NumeroInforme and Linea name it) and carries the
    // results. False, with the reason, when nothing was saved.
    bool GrabarLinea(int NumeroInforme, const QVariantMap& Linea, bool Nueva, QString& Error);
    // Deletes one line and derives the state again (posted results stay).
    bool EliminarLinea(int NumeroInforme, int Linea, QString& Error);
    // After the header row was written: a new report gets its plan's lines; a changed complete
    // one is withdrawn with the previous values and posted again. False when undone.
    bool CabeceraGrabada(int NumeroInforme, bool Nuevo, const QString& DatosAnteriores, QString& Error);
    // The whole deletion: the receipt question (not in a multiple deletion), the resolved
    // non-conformities' right, then lines, withdrawal, non-conformities and the report in one
    // transaction. False (after the messages) when the report stays.
    bool EliminarInforme(int NumeroInforme, bool Multiple);
    // The parts of the deletion, for a window that deletes the report row itself: the receipt
    // question (true in a multiple deletion, which asked already), and everything but the row,
    // in the caller's transaction (marked failed when false).
    bool ConfirmarEliminacion(int NumeroInforme, bool Multiple);
    bool EliminarDependientes(int NumeroInforme, QString& Error);
    static void AvisarFalloEliminacion(int NumeroInforme, const QString& Error);

    // The open lines accepted and the report posted, in one transaction. False when undone.
    bool Cumplimentar(int NumeroInforme);

    // Whether the user may perform the named process (the revoke right of resolved
    // non-conformities); nobody may while unset.
    std::function<bool(const QString& Proceso)> ProcesoAutorizado;

    static inline const QString kPreguntaNoConformidad =
        QStringLiteral("¿Desea generar un Informe de No Conformidad de la inspección?");
    static inline const QString kPreguntaRecepcion =
        QStringLiteral("El informe de inspección afecta a un registro de entrada. Es posible que tenga que "
                       "revisarlo posteriormente. ¿Desea continuar?");
    static inline const QString kRevocarResueltos = QStringLiteral("Revocar Informes de No Conformidad Resueltos");

private:
    QStringList EstadosLineas(int NumeroInforme, bool* Ok = nullptr);
    QString Documento(int NumeroInforme);
    bool PuedeEliminarNoConformidades(int NumeroInforme, QString& Error);
    bool GenerarLineasGama(int NumeroInforme, QString& Error);
    bool Fallida() const;
    void PreguntarNoConformidad(int NumeroInforme);

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
};
