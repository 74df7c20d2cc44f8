#pragma once
// What the windows that post sales documents into the accounting company share: the accounting
// company box (the company itself or another one; a change re-reads the mask, the journal and
// the first free entry of that company's books), the exercise, the ranges of invoices, dates
// and customers, the journal, the posting date, the first entry number, the transfer options,
// the listing options, and the journal listing of the entries a run wrote. The run's button is
// "&Conforme". Each window builds its own rows between the constructor and Completar() and
// posts in Listar().

#include "core/dialogs/TfListadoSeleccion.h"

#include <memory>

struct TOpcionesEnlaceContable;
class TEdit;
class TListaConsultaEnlace;
class TMDContabilidad;
class TMDFacturacion;
class TRadioGroup;

class TfEnlaceContable : public TfListadoSeleccion
{
    Q_OBJECT
public:
    ~TfEnlaceContable() override;

    // Look-ups: the accounting company (EMPRESA by name), and the mask and the journal of that
    // company's books (MASCARA, DIARIO by description).
    TListaConsultaEnlace *EditCodigoEmpresa = nullptr, *NumeroMascara = nullptr, *NumeroDiario = nullptr;
    TEdit *ElEjercicio = nullptr, *DesdeFactura = nullptr, *HastaFactura = nullptr, *DesdeFecha = nullptr,
          *HastaFecha = nullptr, *DesdeCliente = nullptr, *HastaCliente = nullptr, *NumeroAsientoInicial = nullptr;
    TComboBox* FechaDelAsiento = nullptr;
    TCheckBox *Reenlace = nullptr, *SoloEmpresaContableCoincidente = nullptr, *SolicitarRepartoAnalitica = nullptr;
    // "Listar", "Actualizar", "Listar y Actualizar".
    TRadioGroup* OpcionesListado = nullptr;
    enum { kListar = 0, kActualizar = 1, kListarYActualizar = 2 };

    // The accounting company chosen (the active one for 0).
    int EmpresaContable() const;
    // The module of the chosen accounting company, on the company connection.
    TMDContabilidad* Contabilidad() const { return m_conta.get(); }
    // Reads the company-dependent data again (the module, the lists of masks and journals with
    // the company's own chosen, the first entry); run when a company is chosen in the box.
    Q_INVOKABLE void InicializarDatosDependientesEmpresa();
    // Today in the posting-date box and the next free entry of the exercise.
    Q_INVOKABLE void InicializarAsientoInicial();

protected:
    TfEnlaceContable(QWidget* parent, const QString& Nombre, const QString& Titulo, const QString& TituloMascara);
    // The rows every such window starts with (company, mask, exercise, invoices, dates,
    // customers); the window adds its own, then calls FilasComunesFinales. The company box
    // starts at the accounting company of Facturacion's sales parameters.
    void FilasComunesIniciales(TMDFacturacion* Facturacion);
    void FilasComunesFinales(const QStringList& ElementosFecha, const QString& TituloReenlace,
                             const QString& TituloSoloCoincidente, const QString& TituloReparto);
    // The mask number this window starts from, for the chosen company's module.
    virtual int MascaraPorDefecto() = 0;
    // What every run checks: dates, integers (with the window's own additions) and, for a typed
    // posting date, the accounting calendar.
    bool RangosCorrectos(const QList<TEdit*>& Enteros);
    QDate Fecha(const TEdit* Edit) const;
    int Entero(const TEdit* Edit) const;
    // What the boxes shared by the posting windows hold.
    void LeerOpciones(TOpcionesEnlaceContable& Opciones) const;
    // The journal listing of entries Desde..Hasta of the exercise.
    void ListarAsientos(int Desde, int Hasta);

private:
    std::unique_ptr<TMDContabilidad> m_conta;
    int m_empresaModulo = -1;
    QString m_tituloMascara;
};
