-- The next step offered at once: the invoice after a check-out, the check-in after
-- booking a stay that starts today.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'ReservationOfferForm', 'CheckOutOffer', 'Se registró la salida de %1. ¿Imprimir la factura ahora?'),
  (2, 'ReservationOfferForm', 'CheckInOffer', 'La reserva %1 está guardada. La estancia empieza hoy: ¿registrar ahora la entrada del huésped?'),
  (2, 'ReservationOfferForm', 'InvoiceNotPrinted', 'No se pudo preparar la factura para imprimirla. Puede guardarla como archivo PDF con Imprimir factura.'),
  (2, 'ReservationOfferForm', 'btnPrint', '&Imprimir...'),
  (2, 'ReservationOfferForm', 'btnPreview', '&Vista previa...'),
  (2, 'ReservationOfferForm', 'btnSavePDF', '&Guardar PDF...'),
  (2, 'ReservationOfferForm', 'btnCheckIn', 'Registrar &entrada'),
  (2, 'ReservationOfferForm', 'btnNotNow', '&Ahora no');
