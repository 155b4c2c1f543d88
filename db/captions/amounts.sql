-- Messages of the amount fields and of the line dialogs and the reservation editor
-- when an amount cannot be read or a figure would pass what a reservation can hold.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'AmountEdit', 'AmountInvalid', '"%1" no es un importe. Escríbalo como 1234,50 o 1.234,50.'),
  (2, 'AmountEdit', 'AmountRange', 'Escriba un importe de %1 a %2.'),
  (2, 'ReservationServiceEditForm', 'SubtotalTooLarge',
   'El subtotal %1 supera lo que admite una línea (%2). Reduzca la tarifa o la cantidad.'),
  (2, 'ReservationServiceEditForm', 'TotalsTooLarge',
   'Con esta línea los totales de la reserva pasarían de %1, el máximo que admite. Reduzca la tarifa o la cantidad.'),
  (2, 'ReservationPaymentEditForm', 'TotalsTooLarge',
   'Con este pago los totales de la reserva pasarían de %1, el máximo que admite. Escriba un importe menor.'),
  (2, 'ReservationEditForm', 'TotalsTooLarge',
   'Los totales de la reserva pasan de %1, el máximo que admite. Reduzca una línea, el descuento o el impuesto.');
