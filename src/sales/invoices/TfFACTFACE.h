#pragma once
// "Generación y Envío de Factura-e": the administrative centres (accounting office, managing
// body, processing unit, proposing body) and the schema version of a public-sector customer's
// e-invoice. Shown modally for one invoice; "&Enviar" closes it with Yes and the caller reads
// the codes and the schema, "&Salir" closes it without generating anything.

#include "platform/ui/Form.h"
#include "sales/engine/TMDFacturacion.h"

#include <QVariant>
#include <functional>

class QRadioButton;
class TButton;
class TEdit;

class TfFACTFACE : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTFACE(QWidget* parent = nullptr);
    ~TfFACTFACE() override;

    static QString Titulo() { return QStringLiteral("Generación y Envío de Factura-e"); }

    // Set by the caller before showing.
    int ClienteOmision = 0;
    int FacturaOmision = 0;
    // "Salir" when closed by its exit button.
    QString Accion;

    TEdit *EditOficinaContable = nullptr, *EditOrganoGestor = nullptr, *EditUnidadTramitadora = nullptr,
          *EditOrganoProponente = nullptr;
    TEdit *EditNombreOficinaContable = nullptr, *EditNombreOrganoGestor = nullptr,
          *EditNombreUnidadTramitadora = nullptr, *EditNombreOrganoProponente = nullptr;
    QRadioButton *Esquemav32 = nullptr, *Esquemav321 = nullptr, *Esquemav322 = nullptr;
    TButton *pbSalir = nullptr, *pbEnviar_GeneraYEnviaFacturae = nullptr;

    // Shows the dialog for the customer's invoice; true (with the units and the schema) when it
    // closed with "&Enviar" or OK. The sales module's bulk e-mail calls it.
    static bool ElegirCentros(int CodigoCliente, int NumeroFactura, TMDFacturacion::TDatosFacturae& Datos);
    // The record search of the customer's centres: the chosen row's key (customer, centre, role),
    // null when none. Tests replace it.
    static std::function<QVariant(const QString& Filtro)> BuscarCentro;

    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // Double click on a code edit: the centre chosen fills the code and its name.
    Q_INVOKABLE void BuscarCentroEdit(TEdit* Codigo);
    // Leaving a code edit: its name, or the warning of the role when it is empty.
    Q_INVOKABLE void SalirCentroEdit(TEdit* Codigo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The role of a code edit (0..3) and its name edit.
    int Rol(const TEdit* Codigo) const;
    TEdit* NombreDe(const TEdit* Codigo) const;
    QString NombreCentro(const QString& Centro) const;
    bool m_mostrado = false;
};
